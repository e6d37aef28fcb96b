// The floor of any Qt desktop program's start: a dialog with a list shown
// and the program ended. The start-up benchmark measures Korvane against it.
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QDialog dialog;
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QComboBox(&dialog));
    dialog.show();
    QTimer::singleShot(0, [] {
        std::printf("shown\n");
        std::fflush(stdout);
        std::_Exit(0);
    });
    return app.exec();
}
