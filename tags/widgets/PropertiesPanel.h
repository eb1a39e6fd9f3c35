#pragma once

#include "tags/CdDatabaseFile.h"
#include "tags/widgets/TextPrompt.h"
#include "tags/widgets/TrackInfoPort.h"

#include <QWidget>

#include <array>

class QPushButton;

namespace sonolux {

class ClickableLabel;

// The "Propriétés" tab: nine labels about the open track, each with a hint
// whose first character says whether a click does something ("1") or not
// ("0"), and the "Propriétés avancées" button.
class PropertiesPanel : public QWidget
{
    Q_OBJECT
public:
    PropertiesPanel(TrackInfoPort& port, CdDatabaseFile database, QWidget* parent = nullptr);

    void setProperties(const std::array<QString, 9>& captions, const std::array<QString, 9>& hints);
    QString caption(int index) const;
    void setCaption(int index, const QString& caption);
    QString hint(int index) const { return hints_.at(index); }
    ClickableLabel* label(int index) const { return labels_.at(index); }
    QPushButton* cmdProp() const { return cmdProp_; }

    // A left click on label index, as the device kind decides.
    void clickLabel(int index);
    // The status text and pointer for the mouse over label index.
    void hoverLabel(int index);

    void setPrompt(TextPrompt prompt) { prompt_ = std::move(prompt); }
    // Message boxes (a label's full text); tests replace it.
    void setMessage(std::function<void(const QString&)> message) { message_ = std::move(message); }

    void relabel();

signals:
    void tagEditorRequested();
    void cdInformationRequested();
    // The shell's properties of the open file.
    void propertiesRequested(const QString& path);
    // A CD value was stored under key (the title may have to follow).
    void cdEntryWritten(const QString& key, const QString& value);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void askCd(int index, int promptText, const QString& key);
    QString deviceKind() const;

    TrackInfoPort& port_;
    CdDatabaseFile database_;
    TextPrompt prompt_;
    std::function<void(const QString&)> message_;
    std::array<ClickableLabel*, 9> labels_{};
    std::array<QString, 9> hints_;
    QPushButton* cmdProp_;
};

} // namespace sonolux
