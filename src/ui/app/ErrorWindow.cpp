/*
 * Reports an exception that escaped and then ends the process. ReportUnexpectedError gets a
 * message and a sender from DescribeException. It shows them, worded by UnexpectedErrorText, in a
 * modal ErrorWindow and exits once that window closes.
 */
#include "ErrorWindow.h"
#include "ui_ErrorWindow.h"

#include "HelpWindow.h"
#include "MainWindow.h"
#include "core/storage/VarConsts.h"
#include "ui/controls/Prompter.h"

#include <QPushButton>
#include <QUrl>
#include <QUrlQuery>

#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

namespace korvane::ui {

QString UnexpectedErrorText(const QString &message, const QString &sender)
{
    return QStringLiteral("An unexpected event occurred within Korvane! These kinds of events usually happen due to "
                          "errors with the program. We apologize for the inconvenience and hope to resolve the "
                          "problem as soon as possible with your help. \r\n")
           + QStringLiteral("Please, copy the message below and describe what you did to trigger this behavior and "
                            "send it to the Support Team at ")
           + SupportMailAddress() + QStringLiteral("\r\n") + QStringLiteral("Event Message: ") + message
           + QStringLiteral("\r\n") + QStringLiteral("Event Sender: ") + sender + QStringLiteral("\r\n")
           + QStringLiteral("Thank you, for helping us improve Korvane");
}

ErrorWindow::ErrorWindow(const QString &message, const QString &sender, QWidget *parent)
    : QDialog(parent),
      m_ui(std::make_unique<Ui::ErrorWindow>())
{
    m_ui->setupUi(this);
    // Topic 0 reads back the same as no tag, because HelpTopicOf also returns 0 for an untagged
    // window.
    SetHelpTopic(this, 0);
    m_ui->text->setPlainText(UnexpectedErrorText(message, sender));
    connect(m_ui->sendButton, &QPushButton::clicked, this, &ErrorWindow::SendReport);
    // Only Terminate closes the window. Sending a report leaves it open.
    connect(m_ui->terminateButton, &QPushButton::clicked, this, &QDialog::reject);
}

ErrorWindow::~ErrorWindow() = default;

QString ErrorWindow::text() const
{
    return m_ui->text->toPlainText();
}

// The mail body is whatever the text box holds when the button is pressed. Subject and body are
// added as query items of a mailto URL.
void ErrorWindow::SendReport()
{
    QUrl mail(QStringLiteral("mailto:") + SupportMailAddress());
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"), QStringLiteral("Unexpected Korvane Behavior"));
    query.addQueryItem(QStringLiteral("body"), text());
    mail.setQuery(query);
    Prompts().OpenExternal(this, mail);
}

void DescribeException(std::exception_ptr error, QString &message, QString &sender)
{
    auto className = [](const std::type_info &type) {
        int status = 0;
        // If demangling fails, with a nonzero status or a null result, the raw type name is used;
        // freeing a null pointer does nothing.
        char *name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
        const QString result = QString::fromLatin1(status == 0 && name ? name : type.name());
        std::free(name);
        return result;
    };
    try {
        std::rethrow_exception(error);
    } catch (const EKorvaneError &e) {
        // The message falls back to the detail, then to the class name. A sender the caller passed
        // in is never overwritten.
        message = e.message().isEmpty() ? e.detail() : e.message();
        if (message.isEmpty())
            message = className(typeid(e));
        if (sender.isEmpty())
            sender = className(typeid(e));
    } catch (const std::exception &e) {
        message = QString::fromLocal8Bit(e.what());
        if (sender.isEmpty())
            sender = className(typeid(e));
    } catch (...) {
        // An exception of unknown type leaves the sender as the caller gave it, which may be
        // empty.
        message = QStringLiteral("unknown error");
    }
}

void ReportUnexpectedError(std::exception_ptr error, const QString &senderName)
{
    QString message;
    QString sender = senderName;
    DescribeException(error, message, sender);
    ErrorWindow window(message, sender);
    // exec blocks until the window closes. std::_Exit then ends the process at once, without
    // destructors or exit handlers.
    window.exec();
    // Nothing is committed: the state that failed is not trusted.
    std::_Exit(EXIT_FAILURE);
}

} // namespace korvane::ui
