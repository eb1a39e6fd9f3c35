#include "playback/widgets/DisplayAccessibility.h"

#include "playback/widgets/LcdDigits.h"
#include "playback/widgets/TitleBox.h"
#include "playback/widgets/TransportButton.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace sonolux {
namespace {

class TransportButtonAccessible : public QAccessibleWidget
{
public:
    explicit TransportButtonAccessible(TransportButton* button)
        : QAccessibleWidget(button, QAccessible::Button)
    {}
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override
    {
        if (name == pressAction())
            static_cast<TransportButton*>(widget())->click();
    }
};

class DisplayTextAccessible : public QAccessibleWidget
{
public:
    explicit DisplayTextAccessible(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::StaticText)
    {}
    QString text(QAccessible::Text t) const override
    {
        // What the box shows now is its value; its name says what it is.
        if (t == QAccessible::Value) {
            if (auto* title = qobject_cast<TitleBox*>(widget()))
                return title->title();
            if (auto* digits = qobject_cast<LcdDigits*>(widget()))
                return digits->text();
        }
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* displayFactory(const QString& className, QObject* object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    if (className == QLatin1String("sonolux::TransportButton"))
        return new TransportButtonAccessible(static_cast<TransportButton*>(object));
    if (className == QLatin1String("sonolux::LcdDigits") ||
        className == QLatin1String("sonolux::TitleBox"))
        return new DisplayTextAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

} // namespace

void InstallDisplayAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(displayFactory);
        return true;
    }();
    (void)installed;
}

} // namespace sonolux
