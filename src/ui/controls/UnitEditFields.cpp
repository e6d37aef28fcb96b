/*
 * Builds a line edit with a unit label beside it and binds it to a core object that holds the
 * value, its text and its unit. The weight and length subclasses own that core and must call
 * Attach in their constructor before anything calls Sync. Each edit passes the typed text to the
 * core. Editing finished runs the core's check, and Apply shows its warning, may put the focus
 * back and emits valueChanged.
 */
#include "UnitEditFields.h"

#include "Prompter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace korvane::ui {

TUnitEdit::TUnitEdit(QWidget *parent) : QWidget(parent)
{
    m_edit = new QLineEdit(this);
    m_unit = new QLabel(this);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_unit);
    // Focus given to the widget, by Tab or a buddy label, lands in the line edit.
    setFocusProxy(m_edit);
}

void TUnitEdit::Attach(TUnitEditCore &core)
{
    m_bound = &core;
    // A change of unit or decimal character redisplays the field at once.
    m_bound->OnDisplayChange = [this] { Sync(); };
    connect(m_edit, &QLineEdit::textEdited, this, [this](const QString &text) { m_bound->SetText(text); });
    Sync();
}

// The subclass's core is gone by now; it took its callback with it.
TUnitEdit::~TUnitEdit() = default;

void TUnitEdit::Sync()
{
    // The text is replaced only when it differs, so a redisplay while typing does not reset the
    // cursor.
    if (m_edit->text() != m_bound->Text())
        m_edit->setText(m_bound->Text());
    m_unit->setText(m_bound->UnitLabel());
}

bool TUnitEdit::Apply(const TUnitCheck &check)
{
    Sync();
    if (!check.Warning.isEmpty())
        Prompts().Warning(window(), check.Warning);
    if (check.Refocus)
        QTimer::singleShot(0, m_edit, [edit = m_edit] { edit->setFocus(); });
    Q_EMIT valueChanged();
    // True only when the check neither warned nor asked for the focus back.
    return check.Warning.isEmpty() && !check.Refocus;
}

TWeightEdit::TWeightEdit(QWidget *parent) : TUnitEdit(parent), m_core(Configurator())
{
    Attach(m_core);
    // The check on leaving the field passes true; CheckWeight passes false for the check before
    // use, which also refuses an empty field.
    connect(lineEdit(), &QLineEdit::editingFinished, this, [this] { Apply(m_core.CheckWeight(true)); });
}

void TWeightEdit::SetWeight(double Value)
{
    m_core.SetWeight(Value);
    Sync();
}

bool TWeightEdit::CheckWeight()
{
    return Apply(m_core.CheckWeight(false));
}

TDistEdit::TDistEdit(QWidget *parent) : TUnitEdit(parent), m_core(Configurator())
{
    Attach(m_core);
    connect(lineEdit(), &QLineEdit::editingFinished, this, [this] { Apply(m_core.CheckDist(true)); });
}

void TDistEdit::SetDist(double Value)
{
    m_core.SetDist(Value);
    Sync();
}

bool TDistEdit::CheckDist()
{
    return Apply(m_core.CheckDist(false));
}

} // namespace korvane::ui
