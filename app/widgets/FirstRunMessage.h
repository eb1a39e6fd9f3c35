#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QRadioButton;

namespace sonolux {

// The first run's message window "MsgForm": a greeting, the button that opens
// the read-me file in the user's language, and the choice of language, which
// applies at once and is stored.
class FirstRunMessage : public QDialog
{
    Q_OBJECT
public:
    explicit FirstRunMessage(QWidget* parent = nullptr);

    QRadioButton* languageOption(int language) const;
    QPushButton* readMeButton() const { return readMe_; }
    QString greeting() const;

    // The read-me file of the current language, looked up like every asset.
    static QString readMePath();

    void relabel();

signals:
    void languageChosen(int language);

private:
    void chooseLanguage(int language);

    QLabel* label_ = nullptr;
    QPushButton* readMe_ = nullptr;
    QRadioButton* options_[2] = {nullptr, nullptr};
};

} // namespace sonolux
