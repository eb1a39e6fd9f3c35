#pragma once

#include <QWidget>

namespace sonolux {

// A band that carries tool bars, in the menu bar's colour with an etched
// line along its top. The main window's top band folds the window on a
// double click.
class ToolBand : public QWidget
{
    Q_OBJECT
public:
    explicit ToolBand(const QString& name, QWidget* parent = nullptr);

signals:
    void doubleClicked();
    void hovered();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
};

} // namespace sonolux
