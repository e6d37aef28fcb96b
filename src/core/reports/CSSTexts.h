// The built-in style sheets of report pages.
#pragma once

#include <QList>
#include <QString>

namespace korvane {

/** One named style sheet. */
struct TCSS
{
    QString ColorSchemeName;
    QString CSSText;
};

/** The style sheets, in the order the "Color Scheme:" list shows them. */
const QList<TCSS> &StyleSheets();
/** Builds the style sheets; called once at program start (later calls do nothing). */
void CreateStyleSheets();

} // namespace korvane
