// The program's single main window.
#pragma once

#include <QMainWindow>

namespace korvane::ui {

class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    QAction *exitAction() const { return m_exitAction; }

private:
    QAction *m_exitAction = nullptr;
};

} // namespace korvane::ui
