// The "Unexpected Program Behavior!" window, shown when an error reaches the
// event loop; the program ends when it closes. Its form is ErrorWindow.ui.
#pragma once

#include <QDialog>
#include <QString>

#include <exception>
#include <memory>

namespace Ui {
class ErrorWindow;
}

namespace korvane::ui {

/** The report text of the window for an error's message and the class that raised it. */
QString UnexpectedErrorText(const QString &message, const QString &sender);

class ErrorWindow : public QDialog
{
    Q_OBJECT

public:
    ErrorWindow(const QString &message, const QString &sender, QWidget *parent = nullptr);
    ~ErrorWindow() override;

    QString text() const;
    /** "Send Report to the Support Team": a new mail to the support address. */
    void SendReport();

private:
    std::unique_ptr<Ui::ErrorWindow> m_ui;
};

/** The message and class name of an exception in flight. */
void DescribeException(std::exception_ptr error, QString &message, QString &sender);

/**
 * Shows the window for the exception in flight and ends the program. In
 * tests the ending can be replaced.
 */
[[noreturn]] void ReportUnexpectedError(std::exception_ptr error, const QString &sender = {});

} // namespace korvane::ui
