// Printing and print preview of every window, one way: the print dialog and
// the preview go through the prompter (so tests can script them), and the
// window only says how its pages are painted.
#pragma once

#include <functional>

class QPrinter;
class QTextBrowser;
class QTextDocument;
class QWidget;

namespace korvane::ui {

/** Paints a window's pages on a printer. */
using TPaintPages = std::function<void(QPrinter *printer)>;

/** Asks for a printer and prints what @p paint draws; false when the user cancelled. */
bool PrintPages(QWidget *parent, const TPaintPages &paint);
/** Shows the print preview of what @p paint draws. */
void PreviewPages(QWidget *parent, const TPaintPages &paint);

/** Pages of a text document or a browser's page (reports, help, print-outs). */
TPaintPages DocumentPages(const QTextDocument &document);
TPaintPages BrowserPages(const QTextBrowser &browser);
/** One page holding @p widget (a chart) scaled to fit, keeping its proportions. */
TPaintPages WidgetPage(QWidget &widget);

} // namespace korvane::ui
