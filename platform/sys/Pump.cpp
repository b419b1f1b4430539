/*
 * Wraps Qt event processing and thread sleeping; ThrottledPump remembers its last pump and skips
 * calls within 10 ms of it.
 */
#include "platform/sys/Pump.h"

#include <QCoreApplication>
#include <thread>

void PumpMessages()
{
    // Without an application object there is no event loop, so nothing is processed.
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void Sleep(unsigned ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void ThrottledPump::operator()()
{
    constexpr auto kInterval = std::chrono::milliseconds(10);
    const auto now = std::chrono::steady_clock::now();
    if (m_started && now - m_last < kInterval)
        return;
    PumpMessages();
    m_started = true;
    // Taken after pumping, so the 10 ms count from the end of the pump.
    m_last = std::chrono::steady_clock::now();
}
