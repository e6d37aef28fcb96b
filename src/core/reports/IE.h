// Import/export packages (".KVP"): a record database holding a header record
// and one record per exported item, each item in the stored element form of
// its kind. The six item kinds (foods, recipes, menus, exercises, sports and
// activities, workout templates) know how to list the user's items, turn
// one into an element tree, recognise a tree of their kind and add it to
// the user's items as a new item.
//
// A package is outside input: what it holds only ever becomes new records
// of the installation's own files, whose places are fixed. The package
// password is kept in the header as plain text and only decides whether the
// import/export screen shows the contents; it enciphers nothing.
#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace korvane {

class XMLDB;
class XMLNode;

/** Kind tag of a package file. */
constexpr int32_t PackageSubSign = 23904823;
/** The header record's key. */
constexpr int32_t PackageHeaderID = 4;
constexpr double PackageHeaderDate = 1.0;
/** The format level this program writes and reads. */
constexpr int32_t PackageFormatLevel = 1;
/** Item records take identifiers in [FirstPackageItemID, LastPackageItemID). */
constexpr int32_t FirstPackageItemID = 10;
constexpr int32_t LastPackageItemID = 2147483642;

/** What opening a package found. */
enum TPackageState {
    psOpen = 0,        ///< header read, items loaded
    psUnreadable = 1,  ///< no valid header, or an item record that cannot be read
    psNeedsNewer = 2,  ///< written for a later format level
    psBadPassword = 3, ///< the package has a password and it was not given
};

/** One package item in memory. */
struct TIEXML
{
    /** The record identifier; -1 for an item deleted in this visit. */
    int32_t ID = -1;
    std::unique_ptr<XMLNode> Node;
};

/** One item kind. */
class TIEBase
{
public:
    virtual ~TIEBase() = default;

    /** True when the tree is an item of this kind (by its root element). */
    virtual bool IsXMLThisType(const XMLNode &X) const;
    /** The user's items of this kind. */
    virtual int GetItemCount() const = 0;
    virtual QString GetItemName(int IIndex) const = 0;
    /** The name of the item in the tree (empty when it has none). */
    virtual QString GetItemNameFromXML(const XMLNode &X) const;
    /** "Food Item", "Recipe", ... */
    virtual QString GetItemType() const = 0;
    /** A new element tree of the user's item at that position. */
    virtual std::unique_ptr<XMLNode> GetItemXML(int IIndex) const = 0;
    /** Opens the kind's file for a run of imports. */
    virtual void StartImport() {}
    /** True when a user item of this kind has the item's name (blanks around and letter case ignored). */
    virtual bool ItemExists(const XMLNode &ItemXML) const;
    /**
     * Adds the item to the user's items as a new item (new identifier) and
     * saves it. EInvalidXMLFile when the tree is not a readable item.
     */
    virtual void PutItem(const XMLNode &ItemXML) = 0;
    /** Commits and closes the kind's file (and re-sorts its list where it is kept sorted). */
    virtual void EndImport() {}

protected:
    /** The root element of the kind's items. */
    virtual QString RootName() const = 0;
    /** The attribute holding an item's name. */
    virtual QString NameAttr() const { return QStringLiteral("Name"); }
};

/** The six kinds in their fixed order: foods, recipes, menus, exercises, sports and activities, workouts. */
std::vector<std::unique_ptr<TIEBase>> CreateIEKinds();
constexpr int IEKindCount = 6;

/** True when both names are the same once blanks around are removed, letter case ignored. */
bool SameItemName(const QString &A, const QString &B);

/** One package file while it is open. */
class TPackage
{
public:
    /**
     * Opens the file as a package (creating it when missing). EXMLIOError
     * when it cannot be opened or is a record database of another kind.
     */
    explicit TPackage(const QString &FileName);
    TPackage(const TPackage &) = delete;
    TPackage &operator=(const TPackage &) = delete;
    /** Commits what is pending; a failure is swallowed (call Close to hear of it). */
    ~TPackage();

    /**
     * Reads and checks the header and loads the items. A file without
     * records becomes a new package (with "PASS" when @p Password is not
     * blank).
     */
    TPackageState OpenPackage(const QString &Password);
    /** Appends an item record with a free identifier and date 0. */
    void AddPackageItem(std::unique_ptr<XMLNode> Node);
    /** Rewrites the header: the same "REQ", and "PASS" only when @p Text is not blank. */
    void SetPackagePassword(const QString &Text);
    /** Deletes the item at @p Index from the package and the item list. */
    void DeleteItem(int Index);
    /** True when the header carries a password. */
    bool HasPassword() const;

    void Commit();
    /** Commits and releases the file; a failed commit leaves the file as it was and reaches the caller. */
    void Close();
    bool IsOpen() const { return m_db != nullptr; }

    const std::vector<TIEXML> &Items() const { return m_items; }
    QString FileName() const { return m_fileName; }

private:
    XMLNode *Header() const;

    QString m_fileName;
    std::unique_ptr<XMLDB> m_db;
    std::vector<TIEXML> m_items;
};

} // namespace korvane
