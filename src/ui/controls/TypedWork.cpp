/*
 * Snapshots the texts and check states of a window's inputs as a list of strings, and compares a
 * fresh snapshot with one taken when the window was filled. A caller takes InputTexts right after
 * filling the window and passes that list back to AskAboutTypedWork when Escape or the close
 * button would drop the window. Equal lists give Discard without a question; any difference asks
 * the save question through the prompter.
 */
#include "TypedWork.h"

#include "Prompter.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTextEdit>

namespace korvane::ui {

QStringList InputTexts(const QWidget *window)
{
    QStringList texts;
    // findChildren searches the whole tree, so inputs inside group boxes and pages count too.
    // Entries are matched by position, so both snapshots must come from the same set of widgets
    // for the comparison to mean anything.
    for (const QWidget *w : window->findChildren<QWidget *>()) {
        if (auto *edit = qobject_cast<const QLineEdit *>(w)) {
            // The field inside a combo or spin box is read through its owner.
            if (!qobject_cast<QComboBox *>(w->parentWidget()) && !qobject_cast<QAbstractSpinBox *>(w->parentWidget()))
                texts << edit->text();
        } else if (auto *combo = qobject_cast<const QComboBox *>(w)) {
            texts << combo->currentText();
        } else if (auto *spin = qobject_cast<const QAbstractSpinBox *>(w)) {
            texts << spin->text();
        } else if (auto *text = qobject_cast<const QTextEdit *>(w)) {
            texts << text->toPlainText();
        } else if (auto *plain = qobject_cast<const QPlainTextEdit *>(w)) {
            texts << plain->toPlainText();
        } else if (auto *button = qobject_cast<const QAbstractButton *>(w); button && button->isCheckable()) {
            texts << (button->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
        } else if (auto *table = qobject_cast<const QTableWidget *>(w)) {
            const QAbstractItemModel *model = table->model();
            for (int r = 0; r < model->rowCount(); ++r)
                for (int c = 0; c < model->columnCount(); ++c)
                    texts << model->index(r, c).data().toString();
            // The row count after the cells keeps a change of rows visible even when a table has
            // no columns and so adds no cell texts.
            texts << QString::number(model->rowCount());
        }
    }
    return texts;
}

TSaveAnswer AskAboutTypedWork(QWidget *window, const QStringList &Opened, const QString &Name)
{
    // The comparison is exact and by position: a different text, order or count of entries means
    // typed work.
    if (InputTexts(window) == Opened)
        return TSaveAnswer::Discard;
    return AskToSave(window, Name + QStringLiteral(" is not saved. Do you want to save it now?"));
}

} // namespace korvane::ui
