/*
 * Drives the import/export screen over the six item kinds, which are made once in the constructor,
 * and at most one open TPackage. The left list reads the user's items of ExportKind through the
 * kinds. The right list classifies each package item by the first kind whose IsXMLThisType accepts
 * it. Opening goes through TPackage::OpenPackage and keeps the package only in the open or
 * bad-password state, so a password can be tried again. An import run brackets every PutItem
 * between the kinds' StartImport and EndImport calls.
 */
#include "ImportExportModel.h"

#include "core/app/StringUtils.h"
#include "core/storage/VarConsts.h"
#include "core/storage/XMLData.h"

#include <algorithm>
#include <exception>
#include <functional>

namespace korvane {

// The kinds are made once, and their order fixes ExportKind, the results of KindOf and PackageTab
// minus one.
TImportExportModel::TImportExportModel() : m_kinds(CreateIEKinds()) {}

TImportExportModel::~TImportExportModel()
{
    try {
        ClosePackage();
    } catch (const EKorvaneError &) {
        // The package file stays as it was before the failed commit.
    }
}

QStringList TImportExportModel::KindTabNames()
{
    return {QStringLiteral("Foods"),     QStringLiteral("Recipes"),    QStringLiteral("Menus"),
            QStringLiteral("Exercises"), QStringLiteral("Activities"), QStringLiteral("Workouts")};
}

QStringList TImportExportModel::PackageTabNames()
{
    return QStringList{QStringLiteral("All Items")} + KindTabNames();
}

QString TImportExportModel::CannotOpenText()
{
    return QStringLiteral("Korvane could not open the selected file.");
}

QString TImportExportModel::NeedsNewerText()
{
    return QStringLiteral("This import/export package requires a newer version of Korvane!");
}

QString TImportExportModel::BadPasswordText()
{
    return QStringLiteral("Bad password, please try again or cancel action!");
}

QString TImportExportModel::NoPackageText()
{
    return QStringLiteral(
        "You need to create a new import/export file, or open an existing one before exporting items!");
}

QString TImportExportModel::DeleteQuestion()
{
    return QStringLiteral("Do you really want to delete the selected item(s)?");
}

QString TImportExportModel::ExistsQuestion(const QString &Name)
{
    return QStringLiteral("Import Item \"") + Name + QStringLiteral("\" already exists. Do you want to import it now?");
}

QList<TIERow> TImportExportModel::ExportRows() const
{
    QList<TIERow> rows;
    if (ExportKind < 0 || ExportKind >= IEKindCount)
        return rows;
    const TIEBase &kind = *m_kinds[size_t(ExportKind)];
    // A row's Index is the item's position among all the user's items of the kind, not its row, so
    // Export can pass it straight to GetItemXML even when the filter hides rows.
    for (int i = 0; i < kind.GetItemCount(); ++i) {
        const QString name = kind.GetItemName(i);
        if (MatchesFilterWords(name, ExportFilter))
            rows.append(TIERow{i, name, kind.GetItemType()});
    }
    return rows;
}

int TImportExportModel::KindOf(const XMLNode &Item) const
{
    // The first kind in the fixed order that accepts the tree is the one returned.
    for (size_t k = 0; k < m_kinds.size(); ++k) {
        if (m_kinds[k]->IsXMLThisType(Item))
            return int(k);
    }
    return -1;
}

QList<TIERow> TImportExportModel::PackageRows() const
{
    QList<TIERow> rows;
    if (!m_package)
        return rows;
    const std::vector<TIEXML> &items = m_package->Items();
    for (size_t i = 0; i < items.size(); ++i) {
        const XMLNode &node = *items[i].Node;
        const int kind = KindOf(node);
        // Tab 0 shows every item and tab n only kind n-1, so items of no known kind can appear
        // only under All Items.
        if (PackageTab != 0 && kind != PackageTab - 1)
            continue;
        // An item of no known kind gets an empty name and an empty type.
        const QString name = kind == -1 ? QString() : m_kinds[size_t(kind)]->GetItemNameFromXML(node);
        if (!MatchesFilterWords(name, PackageFilter))
            continue;
        // Index is the position in the package's item list, which is what Import and DeleteItems
        // expect.
        rows.append(TIERow{int(i), name, kind == -1 ? QString() : m_kinds[size_t(kind)]->GetItemType()});
    }
    return rows;
}

TPackageState TImportExportModel::OpenPackage(const QString &FileName, const QString &Password)
{
    // The previous package is committed and closed first; if that commit throws, no new file is
    // opened.
    ClosePackage();
    m_package = std::make_unique<TPackage>(FileName);
    return RetryPassword(Password);
}

TPackageState TImportExportModel::RetryPassword(const QString &Password)
{
    if (!m_package)
        throw EInternalError(QStringLiteral("no package is open"));
    const TPackageState state = m_package->OpenPackage(Password);
    // A bad password keeps the package open so RetryPassword can be called again; unreadable and
    // too-new packages are dropped.
    if (state == psUnreadable || state == psNeedsNewer)
        ClosePackage();
    return state;
}

void TImportExportModel::ClosePackage()
{
    // Moving the pointer out first leaves the model without a package even when Close throws.
    std::unique_ptr<TPackage> package = std::move(m_package);
    if (package)
        package->Close();
}

QString TImportExportModel::Export(const QList<int> &Indexes)
{
    if (!m_package)
        return NoPackageText();
    const TIEBase &kind = *m_kinds[size_t(ExportKind)];
    int exported = 0;
    // One record is added per index, so an empty list commits nothing new and returns the No items
    // message.
    for (int index : Indexes) {
        m_package->AddPackageItem(kind.GetItemXML(index));
        ++exported;
    }
    m_package->Commit();
    if (exported == 0)
        return QStringLiteral("No items Exported");
    return QString::number(exported) + QStringLiteral(" item(s) exported successfully");
}

QString TImportExportModel::TImportResult::Message() const
{
    if (Imported == 0)
        return QStringLiteral("No items imported");
    return QString::number(Imported) + QStringLiteral(" item(s) imported successfully");
}

QString TImportExportModel::TImportResult::UnreadableMessage() const
{
    if (Unreadable == 0)
        return {};
    return QString::number(Unreadable)
           + QStringLiteral(" item(s) of the file could not be read and were not imported.");
}

TImportExportModel::TImportResult TImportExportModel::Import(const QList<int> &Indexes, const TAskExisting &Ask)
{
    TImportResult result;
    if (!m_package)
        return result;
    // Every kind that started is ended again (its file written and closed),
    // whatever happens in between; the first failure reaches the caller. The
    // last kind ends first: the workout templates write the exercises they
    // use before themselves, and none when those could not be written.
    size_t started = 0;
    // Kinds are ended from started-1 down to 0, and each failure is caught so the remaining kinds
    // still end; the first failure is rethrown afterwards.
    const auto endAll = [&] {
        std::exception_ptr failure;
        for (size_t k = started; k-- > 0;) {
            try {
                m_kinds[k]->EndImport();
            } catch (...) {
                if (!failure)
                    failure = std::current_exception();
            }
        }
        if (failure)
            std::rethrow_exception(failure);
    };
    try {
        // If StartImport throws for kind k, started stays at k, so only kinds 0 to k-1, which did
        // start, are ended.
        for (; started < m_kinds.size(); ++started)
            m_kinds[started]->StartImport();
        bool yesToAll = false;
        bool noToAll = false;
        const std::vector<TIEXML> &items = m_package->Items();
        for (int index : Indexes) {
            if (index < 0 || index >= int(items.size()))
                continue;
            const XMLNode &node = *items[size_t(index)].Node;
            for (size_t k = 0; k < m_kinds.size(); ++k) {
                TIEBase &kind = *m_kinds[k];
                // Every kind that accepts the item and that the tab allows imports it; on tab n
                // only kind n-1 is tried.
                if ((PackageTab != 0 && int(k) != PackageTab - 1) || !kind.IsXMLThisType(node))
                    continue;
                // On a name clash the item is skipped under No to All and imported without asking
                // under Yes to All; otherwise the user is asked. A plain Yes imports only this
                // item, so the next clash is asked about again.
                if (kind.ItemExists(node)) {
                    if (noToAll)
                        continue;
                    if (!yesToAll) {
                        const TImportAnswer answer = Ask(ExistsQuestion(kind.GetItemNameFromXML(node)));
                        yesToAll = answer == iaYesToAll;
                        noToAll = answer == iaNoToAll;
                        if (answer == iaNo || answer == iaNoToAll)
                            continue;
                    }
                }
                try {
                    kind.PutItem(node);
                    ++result.Imported;
                } catch (const EInvalidXMLFile &) {
                    ++result.Unreadable;
                }
            }
        }
    } catch (...) {
        try {
            endAll();
        } catch (...) {
            // The first failure is the one to report.
        }
        throw;
    }
    // On the normal path a failure in EndImport still propagates, and the counts are lost.
    endAll();
    return result;
}

void TImportExportModel::DeleteItems(QList<int> Indexes)
{
    if (!m_package)
        return;
    // From the back, so that the positions still to delete stay valid.
    std::sort(Indexes.begin(), Indexes.end(), std::greater<int>());
    Indexes.erase(std::unique(Indexes.begin(), Indexes.end()), Indexes.end());
    for (int index : Indexes)
        m_package->DeleteItem(index);
}

void TImportExportModel::SetPassword(const QString &Text)
{
    if (m_package)
        m_package->SetPackagePassword(Text);
}

} // namespace korvane
