#pragma once

#include <QObject>

#include <functional>

namespace sonolux {

// The callback object of MCI commands sent with "notify": hands the flags of
// each notification (MCI_NOTIFY_SUCCESSFUL, _ABORTED...) to a function, on
// the program's thread.
class MciNotifyReceiver : public QObject
{
public:
    explicit MciNotifyReceiver(std::function<void(int flags)> onNotify);

protected:
    bool event(QEvent* event) override;

private:
    std::function<void(int)> onNotify_;
};

} // namespace sonolux
