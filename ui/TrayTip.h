#pragma once

#include <QString>

namespace sonolux {

// The notification area keeps a tip in a record of 64 characters that ends
// with a terminator, so at most 63 characters of text ever show.
inline constexpr int kTrayTipRecordLength = 64;
inline constexpr int kTrayTipLongest = kTrayTipRecordLength - 1;

// The text as the notification area would show it: cut before a terminator
// inside the text, then to 63 characters without splitting a character that
// takes two UTF-16 units.
QString TrayTipText(const QString& text);

// The tip the tray icon shows. A new text is stored first and reaches the
// icon when it is refreshed, the way the icon's record is sent again as a
// whole.
class TrayTip
{
public:
    TrayTip();

    // SetTrayTip: stores the text, shown at the next refresh.
    void set(const QString& text);
    // RefreshTrayIcon: what the icon shows from now on.
    const QString& refresh();

    const QString& stored() const { return stored_; }
    const QString& shown() const { return shown_; }

private:
    QString stored_;
    QString shown_;
};

} // namespace sonolux
