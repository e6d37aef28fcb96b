// Exception classes shared by every layer of Korvane.
//
// The storage layer raises its exceptions without message text: callers
// decide what to tell the user. A few carry a short detail (the file and the
// system's reason) that support tools print and that a window adds to its
// own line (FailureText in core/app/ErrorText.h).
#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace korvane {

/** Base of every exception type of the program. */
class EKorvaneError : public std::exception
{
public:
    explicit EKorvaneError(QString message = {}, QString detail = {});
    const char *what() const noexcept override;

    /** The message text; empty for the storage exceptions. */
    const QString &message() const noexcept { return m_message; }
    /** A short technical reason: the file and what went wrong with it. */
    const QString &detail() const noexcept { return m_detail; }

private:
    QString m_message;
    QString m_detail;
    QByteArray m_utf8;
};

#define KORVANE_DECLARE_ERROR(Name)                                                                                    \
    class Name : public EKorvaneError                                                                                  \
    {                                                                                                                  \
    public:                                                                                                            \
        explicit Name(QString message = {}, QString detail = {})                                                       \
            : EKorvaneError(std::move(message), std::move(detail))                                                     \
        {}                                                                                                             \
    };

/** A data file or payload is damaged, truncated, or keyed with another pass string. */
KORVANE_DECLARE_ERROR(EInvalidXMLFile)
/** A data file cannot be opened, created, read or written, or has the wrong kind tag. */
KORVANE_DECLARE_ERROR(EXMLIOError)
/** A broken internal rule; carries a message. */
KORVANE_DECLARE_ERROR(EInternalError)
/** A new account could not be created. */
KORVANE_DECLARE_ERROR(EUserCreationError)
/** A user folder holds no account file. */
KORVANE_DECLARE_ERROR(EUserLogInfoMissing)
/** A stored text cannot be read as the number it must be. */
KORVANE_DECLARE_ERROR(EConvertError)
/** A stream could not write all bytes. */
KORVANE_DECLARE_ERROR(EWriteError)
/** Compressed data cannot be inflated (raised by the compression layer). */
KORVANE_DECLARE_ERROR(EDecompressionError)

#undef KORVANE_DECLARE_ERROR

} // namespace korvane
