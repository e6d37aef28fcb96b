/*
 * Maps the thirteen circumference fields to their stored attribute names, so reading, writing and
 * the empty test all run through one table. An unmeasured field is -1 throughout. Copies and
 * replacement go through the shared dated-record templates, with MDate as the day field.
 */
#include "MeasureStat.h"

#include "EnergyRecords.h"

#include <array>

namespace korvane {

namespace {

using TField = double TMeasureStat::*;

// Stored names: the forearms are written with a lower-case "a".
const std::array<std::pair<const char16_t *, TField>, 13> &Fields()
{
    static const std::array<std::pair<const char16_t *, TField>, 13> fields{{
        {u"Neck", &TMeasureStat::Neck},
        {u"Shoulders", &TMeasureStat::Shoulders},
        {u"Chest", &TMeasureStat::Chest},
        {u"LBiceps", &TMeasureStat::LBiceps},
        {u"RBiceps", &TMeasureStat::RBiceps},
        {u"LForearm", &TMeasureStat::LForeArm},
        {u"RForearm", &TMeasureStat::RForeArm},
        {u"Waist", &TMeasureStat::Waist},
        {u"Hips", &TMeasureStat::Hips},
        {u"LThigh", &TMeasureStat::LThigh},
        {u"RThigh", &TMeasureStat::RThigh},
        {u"LCalf", &TMeasureStat::LCalf},
        {u"RCalf", &TMeasureStat::RCalf},
    }};
    return fields;
}

} // namespace

void TMeasureStat::CopyFromXML(const XMLNode &X)
{
    // An attached record takes its day from its index entry; a detached copy keeps its MDate.
    if (Parent)
        MDate = Parent->IDDate;
    for (const auto &[name, field] : Fields())
        this->*field = ReadReal(X, name, -1, evAbsent);
}

std::unique_ptr<XMLNode> TMeasureStat::CopyToXML() const
{
    auto x = std::make_unique<XMLNode>(QStringLiteral("SMeasurements"));
    for (const auto &[name, field] : Fields()) {
        // Unmeasured fields are not written, and reading gives them back their -1 default.
        if (this->*field != -1)
            x->AddAttrF(QString::fromUtf16(name), this->*field);
    }
    return x;
}

bool TMeasureStat::Empty() const
{
    for (const auto &entry : Fields()) {
        if (this->*entry.second != -1)
            return false;
    }
    return true;
}

QList<TMeasureStat> CopyMeasurements()
{
    return CopyDatedRecords(&TMeasureStat::MDate);
}

void ReplaceMeasurements(const QList<TMeasureStat> &List)
{
    // Entries with no measurement are dropped rather than stored.
    ReplaceDatedRecords(List, &TMeasureStat::MDate, [](const TMeasureStat &m) { return !m.Empty(); });
}

} // namespace korvane
