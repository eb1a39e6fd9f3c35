#pragma once

#include "core/UnsavedWork.h"
#include "karaoke/KaraokeMaker.h"
#include "karaoke/SyncFileLookup.h"
#include "karaoke/widgets/KaraokeMakerPort.h"
#include "karaoke/widgets/KaraokeView.h"

#include <QWidget>

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace sonolux::karaoke {

// The karaoke maker: lyrics are cut into syllables, the song plays, and each
// press of "3. Click" (or the space bar) marks the syllable being sung. The
// result is saved as the track's synchronisation file with its tag, can be
// tested at once, and exported as Enhanced LRC.
class FrmKOK : public QWidget, public UnsavedWork
{
    Q_OBJECT

public:
    explicit FrmKOK(KaraokeMakerPort& port, QWidget* parent = nullptr);
    ~FrmKOK() override;

    KaraokeMaker& maker() { return maker_; }
    KaraokeView& view() { return view_; }

    // The synchronisation file of the current track in the lyrics folder,
    // named after its display name.
    QString SyncFilePath() const;
    // Writes the table and the tag in one go; false when the file could not
    // be written, with LastSaveError() telling why (empty when the user gave
    // a CD track no name). A CD track is first named after its artist and
    // title, which the port asks for when the CD information lacks them.
    bool SaveSyncFile();
    QString LastSaveError() const { return lastSaveError_; }
    // Writes the tag of the information fields into `path` (appended, or over
    // the old one) by replacing the file whole; files of 128 bytes or less
    // are left alone.
    bool WriteTagFromFields(const QString& path);
    bool ExportLrc(const QString& path);
    void ImportLyrics(const QString& path);
    void Test();

    void SendPos(qint64 ms);

    // Where unsaved marks of the current track go when the program must end
    // without asking: the program folder's "recovery", under the name of the
    // synchronisation file. The maker offers them back when it next opens
    // on that track.
    QString RecoveryFilePath() const;
    QString keepForRecovery() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void refresh();
    void mark();
    bool isCdTrack() const;
    SyncFileLocation findSyncFile() const;
    QString syncFilePathFor(const QString& name) const;
    QByteArray tagFromFields() const;
    bool holdsUnsavedMarks() const;
    void offerRecovery();

    KaraokeMakerPort& port_;
    KaraokeMaker maker_;
    KaraokeView view_;
    QPlainTextEdit* text1_ = nullptr;
    QPushButton* command1_ = nullptr;
    QPushButton* command2_ = nullptr;
    QPushButton* command3_ = nullptr;
    QPushButton* command4_ = nullptr;
    QLabel* ancien_ = nullptr;
    std::array<QLabel*, 4> label1_{};
    QLineEdit* txtTitle_ = nullptr;
    QLineEdit* txtArtist_ = nullptr;
    QLineEdit* txtAlbum_ = nullptr;
    QLineEdit* txtYear_ = nullptr;
    QLineEdit* txtComment_ = nullptr;
    QComboBox* combo1_ = nullptr;
    QToolButton* import_ = nullptr;
    QToolButton* save_ = nullptr;
    QToolButton* test_ = nullptr;
    QToolButton* lrc_ = nullptr;
    QWidget* karDest_ = nullptr;
    QImage karFond_;
    QString lastSaveError_;
    bool nobodyToAsk_ = false;
    QString recoveryPath_;
};

} // namespace sonolux::karaoke
