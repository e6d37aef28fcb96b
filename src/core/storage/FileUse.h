// A record database that a subsystem keeps open only while a screen works
// on it, opened for a single operation when nobody holds it open.
#pragma once

namespace korvane {

class TFileUse
{
public:
    /** Opens the file through @p Open unless @p IsOpen says it is open already. */
    TFileUse(bool (*IsOpen)(), void (*Open)(), void (*Close)()) : m_close(IsOpen() ? nullptr : Close)
    {
        if (m_close)
            Open();
    }
    /**
     * Closes what the constructor opened. Every write commits by itself, so
     * nothing is pending here unless an error is already on its way to the
     * caller, whose error is the one that counts.
     */
    ~TFileUse()
    {
        if (m_close) {
            try {
                m_close();
            } catch (...) {
            }
        }
    }
    TFileUse(const TFileUse &) = delete;
    TFileUse &operator=(const TFileUse &) = delete;

private:
    void (*m_close)();
};

} // namespace korvane
