/*
 * Keeps a UTF-8 copy of the message, so what() returns a pointer that lasts as long as the
 * exception.
 */
#include "VarConsts.h"

namespace korvane {

EKorvaneError::EKorvaneError(QString message, QString detail)
    : m_message(std::move(message)),
      m_detail(std::move(detail)),
      m_utf8(m_message.toUtf8())
{}

const char *EKorvaneError::what() const noexcept
{
    return m_utf8.constData();
}

} // namespace korvane
