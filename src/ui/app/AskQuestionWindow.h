// "Ask us a question.": where a user finds answers, and the support team's
// address as a mail link.
#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class AskQuestionWindow;
}

class QLabel;

namespace korvane::ui {

class AskQuestionWindow : public QDialog
{
    Q_OBJECT

public:
    explicit AskQuestionWindow(QWidget *parent = nullptr);
    ~AskQuestionWindow() override;

    /** The third hint, which carries the mail link. */
    QLabel *mailHint() const;

private:
    std::unique_ptr<Ui::AskQuestionWindow> m_ui;
};

/** The third hint's text for @p Address: plain text, or a mail link when it is an address. */
QString MailHintText(const QString &Address);

} // namespace korvane::ui
