/*
 * Gives screen readers a way into the display's painted controls by adding a Qt accessibility
 * factory. When Qt asks for an interface, displayFactory picks one by class name. Transport
 * buttons get a button role with a single press action. The digit widgets, the title box and the
 * state label lblState get a static-text role whose value and text interface carry what the widget
 * shows at that moment. For the state label the shown sign is turned into a word in English or
 * French.
 */
#include "playback/widgets/DisplayAccessibility.h"

#include "core/TextTable.h"
#include "playback/widgets/LcdDigits.h"
#include "playback/widgets/TitleBox.h"
#include "playback/widgets/TransportButton.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>

namespace sonolux {
namespace {

class TransportButtonAccessible : public QAccessibleWidget
{
public:
    explicit TransportButtonAccessible(TransportButton* button)
        : QAccessibleWidget(button, QAccessible::Button)
    {}
    QStringList actionNames() const override { return {pressAction()}; }
    // Only the one name offered by actionNames is acted on; any other action name is ignored.
    void doAction(const QString& name) override
    {
        if (name == pressAction())
            static_cast<TransportButton*>(widget())->click();
    }
};

// The state label shows a sign; a screen reader should say a word.
QString stateInWords(const QString& sign)
{
    // The language is English when the offset's thousands part is 1, for example 1500 / 1000 = 1;
    // any other value gives French words.
    const bool english = LanguageOffset() / 1000 == 1;
    if (sign == QStringLiteral("\u25B6"))
        return english ? QStringLiteral("Playing") : QStringLiteral("Lecture");
    if (sign == QStringLiteral("\u275A\u275A"))
        return english ? QStringLiteral("Paused") : QStringLiteral("Pause");
    if (sign == QStringLiteral("\u25A0"))
        return english ? QStringLiteral("Stopped") : QStringLiteral("Arrêt");
    // Any other text, such as an empty label, is read as it stands.
    return sign;
}

// The title box, the digits and the state sign are painted or carry a
// picture-like sign, and their names say what they are ("Titre", "État").
// What they show now is read through the text interface, as a screen reader
// reads a label's text, and is also their value.
class DisplayTextAccessible : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit DisplayTextAccessible(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::StaticText)
    {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return shown();
        return QAccessibleWidget::text(t);
    }

    // Read-only text without a cursor or selection.
    void selection(int, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override
    {
        const QString all = shown();
        // A negative or too-large end means the end of the text, and the start is then clamped
        // into 0..end. With "12:34", text(1, -1) gives end 5 and returns "2:34"; text(7, 3) clamps
        // start to 3 and returns an empty string.
        if (endOffset < 0 || endOffset > all.size())
            endOffset = all.size();
        startOffset = qBound(0, startOffset, endOffset);
        return all.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(shown().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* startOffset, int* endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

private:
    // Picks the source by the widget's actual type: the title box's title, the digits' text, or
    // the label's sign turned into a word. Any other widget shows nothing.
    QString shown() const
    {
        if (auto* title = qobject_cast<TitleBox*>(widget()))
            return title->title();
        if (auto* digits = qobject_cast<LcdDigits*>(widget()))
            return digits->text();
        if (auto* label = qobject_cast<QLabel*>(widget()))
            return stateInWords(label->text());
        return {};
    }
};

QAccessibleInterface* displayFactory(const QString& className, QObject* object)
{
    // Only widgets get an interface here; a null return lets Qt try its other factories and
    // built-in interfaces.
    if (!object || !object->isWidgetType())
        return nullptr;
    if (className == QLatin1String("sonolux::TransportButton"))
        return new TransportButtonAccessible(static_cast<TransportButton*>(object));
    if (className == QLatin1String("sonolux::LcdDigits") ||
        className == QLatin1String("sonolux::TitleBox"))
        return new DisplayTextAccessible(static_cast<QWidget*>(object));
    // Plain labels are left to Qt, except the one named lblState that carries the play-state sign.
    if (className == QLatin1String("QLabel") && object->objectName() == QLatin1String("lblState"))
        return new DisplayTextAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

} // namespace

void InstallDisplayAccessibility()
{
    // The static's initialiser runs only on the first call, so the factory is added once however
    // often this is called.
    static const bool installed = [] {
        QAccessible::installFactory(displayFactory);
        return true;
    }();
    (void)installed;
}

} // namespace sonolux
