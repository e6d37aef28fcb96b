/*
 * Runs printing and print preview through Prompts(), so the current prompter puts up the dialogs
 * and a window only supplies a TPaintPages function. The page builders capture their source by
 * reference.
 */
#include "Printing.h"

#include "Prompter.h"

#include <QPainter>
#include <QPrinter>
#include <QTextBrowser>
#include <QTextDocument>
#include <QWidget>

namespace korvane::ui {

bool PrintPages(QWidget *parent, const TPaintPages &paint)
{
    QPrinter printer(QPrinter::HighResolution);
    // When the dialog is cancelled, nothing is painted and the result is false.
    if (!Prompts().ChoosePrinter(parent, printer))
        return false;
    paint(&printer);
    return true;
}

void PreviewPages(QWidget *parent, const TPaintPages &paint)
{
    QPrinter printer(QPrinter::HighResolution);
    Prompts().PrintPreview(parent, printer, paint);
}

TPaintPages DocumentPages(const QTextDocument &document)
{
    // The document is captured by reference, so it must outlive the returned function.
    return [&document](QPrinter *printer) { document.print(printer); };
}

TPaintPages BrowserPages(const QTextBrowser &browser)
{
    return [&browser](QPrinter *printer) { browser.print(printer); };
}

TPaintPages WidgetPage(QWidget &widget)
{
    return [&widget](QPrinter *printer) {
        QPainter painter(printer);
        const QRect page = painter.viewport();
        // Example: an 800x400 widget on a 4000x6000 page scales to 4000x2000. The window is set to
        // the widget's rectangle, so widget coordinates map onto that area.
        const QSize size = widget.size().scaled(page.size(), Qt::KeepAspectRatio);
        painter.setViewport(page.x(), page.y(), size.width(), size.height());
        painter.setWindow(widget.rect());
        widget.render(&painter);
    };
}

} // namespace korvane::ui
