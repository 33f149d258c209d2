#pragma once

namespace Fuzzing
{
// While it lives, SDL's queue takes only the events a program pushes
// itself: every key, pointer and window event the display reports carries
// the ID of the window it happened in, a pushed one none. Other programs on
// a shared display move its pointer and take its focus at any time, and a
// lost focus freezes the game until it returns; a scripted run must hear
// only its script.
class SentEventsOnly
{
public:
    SentEventsOnly();
    ~SentEventsOnly();

    SentEventsOnly(const SentEventsOnly&) = delete;
    SentEventsOnly& operator=(const SentEventsOnly&) = delete;
};
}
