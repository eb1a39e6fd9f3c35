#pragma once

#include "tags/CdDatabaseFile.h"
#include "tags/widgets/TextPrompt.h"
#include "tags/widgets/TrackInfoPort.h"

#include <QDialog>

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace sonolux {

class ClickableLabel;

// "Informations CD-Audio": the open CD's artist, album, duration and track
// titles from the CD database, each editable.
class FrmInfoCD : public QDialog
{
    Q_OBJECT
public:
    FrmInfoCD(TrackInfoPort& port, CdDatabaseFile database, QWidget* parent = nullptr);

    // Reads the stored values and the disc's lengths again.
    void load();

    // The edits, as a click or double click starts them.
    void editArtist();
    void editAlbum();
    void editTrackTitle(int row);

    void setPrompt(TextPrompt prompt) { prompt_ = std::move(prompt); }

    QLabel* artistLabel() const;
    QLabel* albumLabel() const;
    QLabel* durationLabel() const { return text3_; }
    QTreeWidget* listCD() const { return listCD_; }

    void relabel();

signals:
    // A value was stored: the properties panel and the title follow.
    void entryWritten(const QString& key, const QString& value);

private:
    bool edit(int promptText, const QString& key, const QString& current, QString* answer);

    TrackInfoPort& port_;
    CdDatabaseFile database_;
    TextPrompt prompt_;
    ClickableLabel* text1_;
    ClickableLabel* text2_;
    QLabel* text3_;
    QLabel* label1_;
    QLabel* label2_;
    QLabel* label3_;
    QLabel* label4_;
    QTreeWidget* listCD_;
};

// "mm:ss" of a length in milliseconds, as the time display writes it.
QString CdTimeText(qint64 ms);

} // namespace sonolux
