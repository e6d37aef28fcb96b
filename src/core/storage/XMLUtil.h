// The enciphered data-file container and the whole-file helpers.
//
// A container is a 16-byte header (CRC-32 of the plaintext payload and a
// twelve-byte enciphered random header) followed by the enciphered payload.
#pragma once

#include "FileIO.h"
#include "XMLData.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

namespace korvane {

/** Size of a container header in bytes. */
constexpr qint64 ContainerHeaderSize = 16;

/** The fixed pass string every data file is keyed with (a build setting). */
const QString &DataPassString();

class TPkCipher;

/** One container transfer on a file: header, key setup, CRC and cipher. */
class TGarbledStream
{
public:
    enum TOpenMode {
        fmOpenRead,      ///< read an existing container
        fmCreate,        ///< create or truncate the file and write a container
        fmOpenReadWrite, ///< write a container into an existing file
    };

    struct THeader
    {
        uint32_t CRC32 = 0;
        std::array<unsigned char, 12> Cipher{};
    };

    TGarbledStream(const QString &FileName, TOpenMode Mode, const QString &Password, qint64 HeaderStart = 0);
    /** A stream on a file the caller keeps open. */
    TGarbledStream(TPosixFile &File, TOpenMode Mode, const QString &Password, qint64 HeaderStart = 0);
    TGarbledStream(const TGarbledStream &) = delete;
    TGarbledStream &operator=(const TGarbledStream &) = delete;
    /** Closes quietly; call Close() to finish the container and see its errors. */
    ~TGarbledStream();

    /** Reads and deciphers exactly @p Count payload bytes. */
    void Read(void *Buffer, qint64 Count);
    /** Enciphers and writes @p Count payload bytes. */
    void Write(const void *Buffer, qint64 Count);
    /**
     * Finishes the container: after writing, stores the CRC and writes the
     * header; after reading, compares the CRC (EInvalidXMLFile on a mismatch).
     */
    void Close();

    /** Payload bytes after the header position, for a stream opened to read. */
    qint64 PayloadAvailable() const;

    THeader GFHeader;
    bool Garbling = false;
    qint64 HeaderIndex = 0;

private:
    void Start(TOpenMode Mode, const QString &Password);

    std::optional<TPosixFile> m_ownFile;
    TPosixFile *m_file = nullptr;
    std::unique_ptr<TPkCipher> m_cipher;
    uint32_t m_crc = 0;
    qint64 m_position = 0;
    qint64 m_fileSize = 0;
    bool m_closed = false;
};

/** Enciphers a payload into a complete container in memory. */
QByteArray SealContainer(const QByteArray &payload, const QString &password);
/**
 * Deciphers a container held in memory and checks its CRC. Throws
 * EInvalidXMLFile when it is too short or the CRC does not match.
 */
QByteArray UnsealContainer(const char *data, qint64 size, const QString &password);
/** Parses a deciphered payload as the load helpers do: none when it is not a tree. */
std::unique_ptr<XMLNode> ParsePayloadOrNone(const QByteArray &payload);

/** The tree of the container that fills the whole file, or none. */
std::unique_ptr<XMLNode> LoadNodeFromFile(const QString &FileName, const QString &Password);
/** The tree of the container of @p Size bytes at @p HeaderStart, or none. */
std::unique_ptr<XMLNode> LoadNodeFromFileAt(const QString &FileName, const QString &Password, qint64 HeaderStart,
                                            qint64 Size);
/** Writes the tree as the whole file, replacing it safely. */
void SaveNodeToFile(const XMLNode &Node, const QString &FileName, const QString &Password);
/**
 * SaveNodeToFile for the small files whose values stay in effect for the
 * run when memory runs out while they are written (the account, the
 * settings, the upgrade state): that failure skips the save without notice;
 * every other failure propagates. False when the save was skipped.
 */
bool SaveNodeToFileUnlessOutOfMemory(const XMLNode &Node, const QString &FileName, const QString &Password);
/** Writes the tree as a container at @p HeaderStart of an existing file. */
void SaveNodeToFileAt(const XMLNode &Node, const QString &FileName, const QString &Password, qint64 HeaderStart);

} // namespace korvane
