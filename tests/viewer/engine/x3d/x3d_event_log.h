// The "name value" lines of the events a node sends, in the order the sends
// begin, for tests of nodes whose outputs come in a set order. Numbers are
// rounded to 4 significant digits, so computed angles read plainly.
#pragma once

#include "viewer/engine/base/core_utils.h"
#include "viewer/engine/x3d/fields/x3d_events.h"
#include "viewer/engine/x3d/fields/x3d_single_fields.h"

#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace x3d_test {

class TEventLog {
public:
    TEventLog() = default;
    explicit TEventLog(std::initializer_list<TX3DEvent*> events)
    {
        for (TX3DEvent* event : events)
            Listen(*event);
    }
    TEventLog(const TEventLog&) = delete;
    TEventLog& operator=(const TEventLog&) = delete;

    void Listen(TX3DEvent& event)
    {
        TX3DEventReceive receive;
        receive.Code = [](void* data, TX3DEvent* e, const TX3DField& value, const TX3DTime&) {
            std::string line = e->Name();
            line += ' ';
            line += Text(value);
            static_cast<TEventLog*>(data)->Lines.push_back(std::move(line));
        };
        receive.Data = this;
        event.OnReceive().Insert(0, receive);
    }
    // The lines since the last call.
    std::vector<std::string> Take() { return std::exchange(Lines, {}); }
    std::vector<std::string> Lines;

    static std::string Number(double v)
    {
        // No "-0" for a value that rounds to zero.
        return FloatToStrG(std::fabs(v) < 5e-5 ? 0.0 : v, 4);
    }
    template <class TVector> static std::string Numbers(const TVector& v, int count)
    {
        std::string text;
        for (int i = 0; i < count; ++i) {
            if (i > 0)
                text += ' ';
            text += Number(v[i]);
        }
        return text;
    }
    static std::string Text(const TX3DField& value)
    {
        if (const auto* b = dynamic_cast<const TSFBool*>(&value))
            return b->Value() ? "TRUE" : "FALSE";
        if (const auto* i = dynamic_cast<const TSFLong*>(&value))
            return std::to_string(i->Value());
        if (const auto* f = dynamic_cast<const TSFFloat*>(&value))
            return Number(f->Value());
        if (const auto* d = dynamic_cast<const TSFDouble*>(&value))
            return Number(d->Value());
        if (const auto* s = dynamic_cast<const TSFString*>(&value)) {
            std::string quoted(1, '"');
            quoted += s->Value();
            quoted += '"';
            return quoted;
        }
        if (const auto* v = dynamic_cast<const TSFVec3f*>(&value))
            return Numbers(v->Value(), 3);
        if (const auto* r = dynamic_cast<const TSFRotation*>(&value))
            return Numbers(r->Value(), 4);
        return "?";
    }
};

}  // namespace x3d_test
