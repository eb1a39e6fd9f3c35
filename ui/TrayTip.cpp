/*
 * Shapes tip text to the notification area's limit and keeps it in two stages: set stores the
 * shaped text, and refresh makes it the shown text.
 */
#include "ui/TrayTip.h"

namespace sonolux {

QString TrayTipText(const QString& text)
{
    QString tip = text;
    const qsizetype terminator = tip.indexOf(QChar(u'\0'));
    if (terminator >= 0)
        tip.truncate(terminator);
    if (tip.size() > kTrayTipLongest) {
        qsizetype length = kTrayTipLongest;
        // Half of a surrogate pair would show as a replacement sign.
        if (tip.at(length - 1).isHighSurrogate())
            --length;
        tip.truncate(length);
    }
    return tip;
}

TrayTip::TrayTip()
    : stored_(QStringLiteral("Orvane Sonolux")), shown_(QStringLiteral("Orvane Sonolux"))
{}

void TrayTip::set(const QString& text)
{
    stored_ = TrayTipText(text);
}

const QString& TrayTip::refresh()
{
    // Until refresh is called, shown keeps the previous text, even after set.
    shown_ = stored_;
    return shown_;
}

} // namespace sonolux
