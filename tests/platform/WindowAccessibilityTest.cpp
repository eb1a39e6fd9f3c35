// What screen readers are told a window is.
#include "platform/widgets/WindowAccessibility.h"

#include <QAccessible>
#include <QDialog>
#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

namespace sonolux {
namespace {

// A window assembled straight on QWidget, as most of the program's are.
class PlainWindow : public QWidget
{
public:
    explicit PlainWindow(QWidget* parent = nullptr, Qt::WindowFlags flags = {})
        : QWidget(parent, flags)
    {}
};

// Gives NoRole when Qt offers no interface, so such a widget fails its comparison instead of
// crashing.
QAccessible::Role roleOf(QWidget* widget)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->role() : QAccessible::NoRole;
}

TEST(WindowAccessibility, PlainWindowsAreWindowsAndDialogsAndTheirInsidesStayAsTheyWere)
{
    InstallWindowAccessibility();
    InstallWindowAccessibility(); // a second call changes nothing

    PlainWindow window;
    PlainWindow dialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    PlainWindow tool(nullptr, Qt::Tool);
    // The children belong to window and go with it; the widgets on the stack are destroyed when
    // the test ends.
    auto* inside = new PlainWindow(&window);
    auto* plainInside = new QWidget(&window);
    auto* label = new QLabel(QStringLiteral("caption"), &window);
    auto* ownedDialog = new PlainWindow(&window, Qt::Dialog);
    QDialog realDialog;
    QLabel lonelyLabel(QStringLiteral("alone"));

    // Top-level plain widgets report Window, anything with the Dialog flag reports Dialog even
    // with a parent, widgets inside a window report Client, labels keep StaticText, and tool
    // windows and QDialog keep Qt's own roles.
    const struct
    {
        QWidget* widget;
        QAccessible::Role role;
        const char* what;
    } cases[] = {
        {&window, QAccessible::Window, "window"},
        {&dialog, QAccessible::Dialog, "dialog made of a plain widget"},
        {ownedDialog, QAccessible::Dialog, "dialog with a parent window"},
        {inside, QAccessible::Client, "plain widget inside a window"},
        {plainInside, QAccessible::Client, "QWidget inside a window"},
        {label, QAccessible::StaticText, "label"},
        {&tool, QAccessible::Client, "tool window (left to Qt)"},
        {&realDialog, QAccessible::Dialog, "QDialog"},
        {&lonelyLabel, QAccessible::StaticText, "label on its own"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(roleOf(c.widget), c.role) << c.what;
}

} // namespace
} // namespace sonolux
