// The state and rules of the "Import/Export ..." screen: the user's items of
// the chosen kind on the left, the open package's items on the right, both
// filtered by name, and the commands that export, import and delete items
// and open packages, with the screen's messages.
#pragma once

#include "IE.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace korvane {

/** An answer to "... already exists. Do you want to import it now?". */
enum TImportAnswer { iaYes, iaNo, iaNoToAll, iaYesToAll };

/** One row of either list. */
struct TIERow
{
    /** The item's position among the user's items of its kind, or in the package. */
    int Index = -1;
    QString Name;
    QString Type;
};

class TImportExportModel
{
public:
    using TAskExisting = std::function<TImportAnswer(const QString &Question)>;

    TImportExportModel();
    /** Closes the open package (committing it); a failure is swallowed. */
    ~TImportExportModel();
    TImportExportModel(const TImportExportModel &) = delete;
    TImportExportModel &operator=(const TImportExportModel &) = delete;

    /** "Foods" ... "Workouts": the left tabs, one per kind. */
    static QStringList KindTabNames();
    /** "All Items" and the six kinds: the right tabs. */
    static QStringList PackageTabNames();

    // --- Messages ----------------------------------------------------------
    static QString CannotOpenText();
    static QString NeedsNewerText();
    static QString BadPasswordText();
    static QString NoPackageText();
    static QString DeleteQuestion();
    static QString ExistsQuestion(const QString &Name);

    // --- The user's items (left) ------------------------------------------
    /** The chosen kind (0 foods ... 5 workouts). */
    int ExportKind = 0;
    QString ExportFilter;
    /** The user's items of the chosen kind whose name matches the filter. */
    QList<TIERow> ExportRows() const;

    // --- The package (right) ------------------------------------------------
    /** 0 "All Items", 1 to 6 a kind. */
    int PackageTab = 0;
    QString PackageFilter;
    /** The package's items the tab allows whose name matches the filter; empty without a package. */
    QList<TIERow> PackageRows() const;
    /** The kind of a package item (its position in the fixed order), or -1 for none of the six. */
    int KindOf(const XMLNode &Item) const;

    bool HasPackage() const { return m_package != nullptr; }
    const TPackage *Package() const { return m_package.get(); }

    /**
     * Closes the open package, then opens @p FileName (created when missing)
     * and reads it with the password @p Password. EXMLIOError when the file
     * cannot be opened or is of another kind (no package is open then). In
     * states other than psOpen and psBadPassword the package is closed again.
     */
    TPackageState OpenPackage(const QString &FileName, const QString &Password);
    /** Reads the package again with another password; closes it when the state is neither open nor a bad password. */
    TPackageState RetryPassword(const QString &Password);
    /** Commits and closes the package; a failed commit reaches the caller (the package is closed anyway). */
    void ClosePackage();

    /**
     * Exports the user's items of the chosen kind at @p Indexes (positions
     * among the user's items, in list order) into the package and commits
     * it. Returns the message to show: the count with " item(s) exported
     * successfully", or "No items Exported". Without a package: NoPackageText.
     */
    QString Export(const QList<int> &Indexes);

    /** What an import run did. */
    struct TImportResult
    {
        int Imported = 0;
        /** Items the program could not read, left out. */
        int Unreadable = 0;
        QString Message() const;
        /** The note on unreadable items, or empty. */
        QString UnreadableMessage() const;
    };
    /**
     * Imports the package items at @p Indexes (positions in the package, in
     * list order) of the kinds the tab allows. An item whose name exists
     * among the user's items of its kind is imported only when @p Ask (or a
     * remembered Yes to All) says so; it never replaces the existing one.
     */
    TImportResult Import(const QList<int> &Indexes, const TAskExisting &Ask);

    /** Deletes the package items at @p Indexes (positions in the package). */
    void DeleteItems(QList<int> Indexes);
    /** Sets or (blank) removes the package password; it reaches the file at the next commit. */
    void SetPassword(const QString &Text);

private:
    std::vector<std::unique_ptr<TIEBase>> m_kinds;
    std::unique_ptr<TPackage> m_package;
};

} // namespace korvane
