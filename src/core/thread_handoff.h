#pragma once
// Work and results handed between threads through Qt's queues, in an order ThreadSanitizer can see.
//
// QtConcurrent::run, queued calls and a future's result are ordered by Qt's own mutexes. In a Qt that is
// not built with ThreadSanitizer (the system's) the sanitizer cannot see them and reports what a hand-off
// carries as a race. A callable wrapped in Handoff acquires what the copy it was made from released
// before it reads anything, releases itself once made and after each call, and acquires again before it
// goes; HandoffRelease and HandoffAcquire do the same for a result. Outside ThreadSanitizer builds they
// compile to the plain callable and to nothing.

#include <utility>

#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define VORANTA_THREAD_SANITIZER 1
#endif
#endif

#ifdef VORANTA_THREAD_SANITIZER
extern "C" void __tsan_acquire(void* addr);
extern "C" void __tsan_release(void* addr);
// What this thread wrote so far is seen by the thread that next acquires key.
inline void HandoffRelease(const void* key) {
    __tsan_release(const_cast<void*>(key));
}
// What the thread that released key wrote before is seen here.
inline void HandoffAcquire(const void* key) {
    __tsan_acquire(const_cast<void*>(key));
}
#else
inline void HandoffRelease(const void*) {}
inline void HandoffAcquire(const void*) {}
#endif

template <class F> class Handoff {
public:
    explicit Handoff(F f) : m_f(std::move(f)) { HandoffRelease(this); }
    Handoff(const Handoff& other) : m_f((HandoffAcquire(&other), other.m_f)) { HandoffRelease(this); }
    Handoff(Handoff&& other) noexcept : m_f((HandoffAcquire(&other), std::move(other.m_f))) {
        HandoffRelease(this);
    }
    Handoff& operator=(const Handoff&) = delete;
    Handoff& operator=(Handoff&&) = delete;
    ~Handoff() { HandoffAcquire(this); }

    decltype(auto) operator()() {
        HandoffAcquire(this);
        struct ReleaseAtEnd {
            const void* key;
            ~ReleaseAtEnd() { HandoffRelease(key); }
        } release{this};
        return m_f();
    }

private:
    F m_f;
};
