#include "MainWindow.h"

#include <QAction>
#include <QLabel>
#include <QMenuBar>

namespace korvane::ui {

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Korvane"));
    auto *fileMenu = menuBar()->addMenu(QStringLiteral("&File"));
    m_exitAction = fileMenu->addAction(QStringLiteral("Exit..."));
    m_exitAction->setShortcut(QKeySequence(Qt::ALT | Qt::Key_X));
    connect(m_exitAction, &QAction::triggered, this, &QWidget::close);

    auto *welcome = new QLabel(QStringLiteral("Korvane"), this);
    welcome->setAlignment(Qt::AlignCenter);
    setCentralWidget(welcome);
    resize(900, 640);
}

MainWindow::~MainWindow() = default;

} // namespace korvane::ui
