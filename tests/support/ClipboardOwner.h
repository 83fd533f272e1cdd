// Another program owning an X display's clipboard, on a connection and a thread of its own, for
// tests of the clipboard's reading: it offers texts and images under their targets, whole or in
// pieces (INCR) sent some time apart, and may fall silent.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

class ClipboardOwner {
public:
    enum class Answer : uint8_t { kSend, kRefuse, kIgnore };
    struct Offer {
        std::string target; // such as "UTF8_STRING" or "image/png"
        std::vector<uint8_t> bytes;
        Answer answer = Answer::kSend; // or refused, or never answered
    };
    struct Pace {
        size_t piece = 0;                    // bytes a piece; 0 sends each offer whole
        std::chrono::milliseconds gap{0};    // between two pieces
        size_t stopAfter = SIZE_MAX;         // pieces sent of a transfer before it falls silent
        int unanswered = 0;                  // first requests left unanswered, as a busy owner does
        bool twice = false;                  // targets answered twice, as when a late answer comes
        std::chrono::milliseconds delay{0};  // before an answer; a newer request drops one not answered
        bool stray = false;                  // after its targets, a notice of its text nobody asked for
        bool cut = false;                    // the first request for a part breaks the asker's connection
        std::chrono::milliseconds late{0};   // each part (not the targets) answered this late, in order,
                                             // with what was copied when it was asked for
        bool quits = false;                  // ends its connection as it answers a part, or is asked
                                             // for one it never answers
        bool refusesReplaced = false;        // a late answer for a copy replaced since is a refusal
        bool destroys = false;               // destroys its window when asked for a part it never answers
        bool holds = false;                  // held from before it takes the clipboard
        bool swaps = false;                  // answers a part with three atoms (32-bit), then keeps
                                             // replacing them with its bytes and back for 0.5 s
    };

    // Takes the clipboard of the display (such as ":3") at once.
    ClipboardOwner(const std::string& display, std::vector<Offer> offers, Pace pace);
    ClipboardOwner(const std::string& display, std::vector<Offer> offers);
    ~ClipboardOwner();
    ClipboardOwner(const ClipboardOwner&) = delete;
    ClipboardOwner& operator=(const ClipboardOwner&) = delete;

    // Takes the clipboard anew, as a new copy of the same offers (or of those given) does; returns
    // once it owns it. An owner that cannot reach its display fails the test at once.
    void Take();
    void Take(std::vector<Offer> offers);
    // Waits until that many conversions were asked for, a minute at most; false when they were not.
    bool Asked(int count) const;
    // Gives the clipboard up while it goes on running, as a program clearing what it copied does.
    void Clear();

    std::atomic<bool> silent{false};  // requests are left unanswered
    std::atomic<bool> hurry{false};   // the pieces left go without their gaps
    std::atomic<bool> held{false};    // late answers wait, however late they are (Pace::holds)
    std::atomic<int> requests{0};     // conversions asked for, answered or not
    std::atomic<int> served{0};       // offers whose last piece was sent

private:
    void serve(std::string display);

    using Offers = std::shared_ptr<const std::vector<Offer>>;
    Offers mOffers;
    Offers mNext; // offers of the next take, written before mTakes grows
    bool mClears = false; // the next take gives the clipboard up, written before mTakes grows
    Pace mPace;
    std::atomic<bool> mStop{false};
    std::atomic<bool> mUnreachable{false};
    int mUnreachableError = 0; // errno of the last connection refused
    std::atomic<int> mTakes{0};
    std::atomic<int> mTaken{0};
    std::thread mThread;
};
