// Warnings of work done on several threads, held back on each thread and
// handed to the installed warning handler afterwards on the calling thread,
// in the order a run on one thread would have raised them.
#pragma once

#include <string>
#include <vector>

class TDeferredWarnings {
public:
    // While a scope lives, OnWarning on its thread keeps the warnings in the
    // list instead of calling the handler; scopes nest.
    class TScope {
    public:
        explicit TScope(TDeferredWarnings& warnings);
        ~TScope();
        TScope(const TScope&) = delete;
        TScope& operator=(const TScope&) = delete;

    private:
        TDeferredWarnings* m_outer;
    };

    void Add(int kind, const std::string& category, const std::string& message);
    // Through OnWarning in the order they came (to an outer scope when there
    // is one), then forgotten.
    void Deliver();
    bool Empty() const { return m_warnings.empty(); }

private:
    struct TWarning {
        int Kind;
        std::string Category;
        std::string Message;
    };
    std::vector<TWarning> m_warnings;
};
