/*
 * Shows where a user can find answers. The third hint is built by MailHintText: a plain support
 * address becomes a mailto link, and anything else gives a sentence with no link.
 */
#include "AskQuestionWindow.h"

#include "ui_AskQuestionWindow.h"

#include "HelpWindow.h"
#include "MainWindow.h"

#include <QPushButton>
#include <QRegularExpression>
#include <QUrl>

namespace korvane::ui {

QString MailHintText(const QString &Address)
{
    const QString address = Address.trimmed();
    // Only a plain address becomes a link; anything else is shown as text.
    static const QRegularExpression plainAddress(QStringLiteral("^[^@\\s<>\"'?&]+@[^@\\s<>\"'?&]+$"));
    if (!plainAddress.match(address).hasMatch())
        return QStringLiteral("3. Write to the support team.");
    // Building the link through QUrl percent-encodes the path; both the link and the shown address
    // are then HTML-escaped before they go into the rich text.
    QUrl mail;
    mail.setScheme(QStringLiteral("mailto"));
    mail.setPath(address);
    return QStringLiteral("3. Write to us at <a href=\"%1\">%2</a>.")
        .arg(QString::fromUtf8(mail.toEncoded()).toHtmlEscaped(), address.toHtmlEscaped());
}

AskQuestionWindow::AskQuestionWindow(QWidget *parent) : QDialog(parent), m_ui(std::make_unique<Ui::AskQuestionWindow>())
{
    m_ui->setupUi(this);
    SetHelpTopic(this, 20);
    m_ui->hint3->setText(MailHintText(SupportMailAddress()));
    // The accessible name is the hint with every tag removed, so screen readers get the sentence
    // without markup.
    m_ui->hint3->setAccessibleName(m_ui->hint3->text().remove(QRegularExpression(QStringLiteral("<[^>]*>"))));
    QPushButton *ok = m_ui->buttons->button(QDialogButtonBox::Ok);
    ok->setText(QStringLiteral("OK"));
    ok->setDefault(true);
    connect(m_ui->buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    // Focus goes to OK so Return closes the window right away.
    ok->setFocus();
}

AskQuestionWindow::~AskQuestionWindow() = default;

QLabel *AskQuestionWindow::mailHint() const
{
    return m_ui->hint3;
}

} // namespace korvane::ui
