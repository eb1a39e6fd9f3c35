// The assembled main window, as a screen reader and a keyboard user meet
// it: every visible control has a name and a role, tool tips say the same
// words, and the tab key goes through the bands from top to bottom.
#include "app/widgets/ProgramSession.h"
#include "core/Preferences.h"
#include "core/TextTable.h"
#include "ui/Sono.h"
#include "ui/widgets/CommandBand.h"
#include "ui/widgets/SplitArea.h"

#include "tests/support/WaitUntil.h"

#include <QAccessible>
#include <QApplication>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace sonolux {
namespace {

class MainWindowAccessibility : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        WritePrefInt(QStringLiteral("NbRun"), 3);
        WritePref(QStringLiteral("Start"), QStringLiteral("False"));
        WritePrefInt(QStringLiteral("SonoLang"), GetParam());
        session_ = std::make_unique<ProgramSession>(QStringList());
        ASSERT_TRUE(session_->begin());
        session_->run();
        sono_ = session_->mainWindow();
        ASSERT_TRUE(test::WaitUntil([this] { return sono_->isVisible(); }));
    }
    void TearDown() override
    {
        if (sono_)
            sono_->close();
        session_.reset();
    }

    std::unique_ptr<ProgramSession> session_;
    Sono* sono_ = nullptr;
};

bool isControlRole(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::Slider:
    case QAccessible::SpinBox:
    case QAccessible::EditableText:
    case QAccessible::List:
    case QAccessible::Table:
    case QAccessible::Tree:
    case QAccessible::PageTab:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
        return true;
    default:
        return false;
    }
}

QString describe(const QWidget* widget, QAccessible::Role role)
{
    const QWidget* parent = widget->parentWidget();
    return QStringLiteral("%1 (%2, role %3, in %4)")
        .arg(widget->objectName(), QLatin1String(widget->metaObject()->className()))
        .arg(static_cast<int>(role))
        .arg(parent ? parent->objectName() : QString());
}

TEST_P(MainWindowAccessibility, EveryVisibleControlHasANameAndARole)
{
    QStringList nameless;
    QStringList roleless;
    int controls = 0;
    const auto widgets = sono_->findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        // Scroll bars are named by the view they scroll; other windows are
        // not the main window's controls.
        if (widget->window() != sono_ || !widget->isVisibleTo(sono_) ||
            qobject_cast<QScrollBar*>(widget))
            continue;
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
        ASSERT_TRUE(face);
        const QAccessible::Role role = face->role();
        const QString className = QLatin1String(widget->metaObject()->className());
        const bool displayText = className == QLatin1String("sonolux::LcdDigits") ||
                                 className == QLatin1String("sonolux::TitleBox");
        // Something the keyboard reaches must say what it is.
        if (role == QAccessible::Client && (widget->focusPolicy() & Qt::TabFocus) &&
            !widget->focusProxy())
            roleless << describe(widget, role);
        if (displayText && role != QAccessible::StaticText)
            roleless << describe(widget, role);
        if (!isControlRole(role) && !displayText)
            continue;
        ++controls;
        // Pages of the tab strip are named by their tabs, children of the bar.
        if (face->text(QAccessible::Name).trimmed().isEmpty())
            nameless << describe(widget, role);
    }
    // Tabs, rows of the tool bars and the display's buttons at least.
    EXPECT_GT(controls, 30);
    EXPECT_TRUE(nameless.isEmpty()) << nameless.join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(roleless.isEmpty()) << roleless.join(QStringLiteral(", ")).toStdString();

    // The tabs of the left pane are named by their captions.
    QAccessibleInterface* tabs =
        QAccessible::queryAccessibleInterface(sono_->findChild<QTabBar*>());
    ASSERT_TRUE(tabs);
    QStringList tabNames;
    for (int i = 0; i < tabs->childCount(); ++i) {
        if (tabs->child(i)->role() == QAccessible::PageTab)
            tabNames << tabs->child(i)->text(QAccessible::Name);
    }
    EXPECT_EQ(tabNames, (QStringList{LoadText(80), LoadText(251), LoadText(252)}));
}

TEST_P(MainWindowAccessibility, ToolTipsSayWhatScreenReadersSay)
{
    QStringList differing;
    const QString display = QStringLiteral("picLCD");
    for (QWidget* widget : sono_->findChildren<QWidget*>()) {
        if (widget->window() != sono_ || !widget->isVisibleTo(sono_) || widget->toolTip().isEmpty())
            continue;
        const bool toolButton = qobject_cast<QToolButton*>(widget) != nullptr;
        const bool onDisplay =
            widget->parentWidget() && widget->parentWidget()->objectName() == display;
        if (!toolButton && !onDisplay)
            continue;
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
        if (face->text(QAccessible::Name) != widget->toolTip())
            differing << widget->objectName() + QStringLiteral(": ") +
                             face->text(QAccessible::Name) + QStringLiteral(" / ") +
                             widget->toolTip();
    }
    EXPECT_TRUE(differing.isEmpty()) << differing.join(QStringLiteral("; ")).toStdString();

    // The left bar's tips are the text table's, in the current language.
    QToolBar* left = sono_->leftToolBar();
    ASSERT_TRUE(left);
    QStringList tips;
    for (QAction* action : left->actions()) {
        if (!action->isSeparator())
            tips << action->toolTip();
    }
    ASSERT_EQ(tips.size(), 13);
    EXPECT_EQ(tips.first(), LoadText(437));
    EXPECT_EQ(tips.at(3), LoadText(440));
    EXPECT_EQ(tips.last(), QStringLiteral("Karaoke Player"));
}

TEST_P(MainWindowAccessibility, TabKeyGoesThroughTheBandsFromTopToBottom)
{
    // The band each focusable control lies in: 0 the left pane, 1 the
    // playlist, 2 the control panel, 3 the status bar.
    const auto band = [this](QWidget* widget) {
        if (sono_->splitArea()->pane()->isAncestorOf(widget))
            return 0;
        if (sono_->splitArea()->list()->isAncestorOf(widget))
            return 1;
        if (sono_->commandBand()->isAncestorOf(widget))
            return 2;
        if (sono_->statusBar()->isAncestorOf(widget))
            return 3;
        return -1;
    };
    QList<int> seen;
    QWidget* widget = sono_;
    for (int step = 0; step < 400; ++step) {
        widget = widget->nextInFocusChain();
        if (widget == sono_)
            break;
        if (!widget->isVisibleTo(sono_) || !(widget->focusPolicy() & Qt::TabFocus) ||
            !widget->isEnabled())
            continue;
        const int where = band(widget);
        if (where >= 0 && (seen.isEmpty() || seen.last() != where))
            seen << where;
    }
    EXPECT_EQ(seen, (QList<int>{0, 1, 2, 3}));
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, MainWindowAccessibility, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == 0 ? std::string("French")
                                                    : std::string("English");
                         });

} // namespace
} // namespace sonolux
