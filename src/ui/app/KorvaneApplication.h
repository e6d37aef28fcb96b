// The application object: an error that reaches the event loop opens the
// unexpected-error window instead of ending the program silently.
#pragma once

#include <QApplication>

namespace korvane::ui {

class KorvaneApplication : public QApplication
{
    Q_OBJECT

public:
    KorvaneApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

} // namespace korvane::ui
