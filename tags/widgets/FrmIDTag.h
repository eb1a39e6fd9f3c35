#pragma once

#include <QDialog>

#include <array>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTextEdit;

namespace sonolux {

// The tag editor ("ID3 TAG Edit"): the ID3v1 fields of a file and its
// Lyrics3 lyrics. Apply writes both into the file named on the path line;
// the window stays open.
class FrmIDTag : public QDialog
{
    Q_OBJECT
public:
    explicit FrmIDTag(QWidget* parent = nullptr);

    // Fills the fields from CurrentTag, the lyrics box from the file's Lyrics3
    // block and the path line with path, then shows the window.
    void OpenTagEditor(const QString& path);

    // Apply: writes the file; false when it was left as it was, after
    // telling the user why. The fields and the lyrics stay as typed.
    bool apply();
    // Shows an Apply's failure (a warning box; tests replace it).
    void setFailureReport(std::function<void(const QString& message)> report)
    {
        reportFailure_ = std::move(report);
    }
    // Replaces the lyrics box with a file's content (RTF with its formatting).
    bool importLyrics(const QString& path);
    void deleteLyrics();

    QLineEdit* txtTitle() const { return txtTitle_; }
    QLineEdit* txtArtist() const { return txtArtist_; }
    QLineEdit* txtAlbum() const { return txtAlbum_; }
    QLineEdit* txtYear() const { return txtYear_; }
    QLineEdit* txtComment() const { return txtComment_; }
    QComboBox* combo1() const { return combo1_; }
    QTextEdit* rtbLyrics() const { return rtbLyrics_; }
    QLineEdit* pathLine() const { return text1_; }
    QMenu* mnuIDTag() const { return mnuIDTag_; }

    void relabel();

signals:
    // The new captions of the properties labels 1, 2, 6 and 7, once the file
    // holds them.
    void applied(const QString& title, const QString& artist, const QString& albumYear,
                 const QString& genreComment);

private:
    void chooseImport();

    QLineEdit* text1_;
    QLineEdit* txtTitle_;
    QLineEdit* txtArtist_;
    QLineEdit* txtAlbum_;
    QLineEdit* txtYear_;
    QLineEdit* txtComment_;
    QComboBox* combo1_;
    QTextEdit* rtbLyrics_;
    std::array<QLabel*, 6> label2_{};
    QPushButton* apply_;
    QPushButton* close_;
    QMenu* mnuIDTag_;
    QAction* mnuImport_;
    QAction* mnuDelete_;
    std::function<void(const QString&)> reportFailure_;
};

} // namespace sonolux
