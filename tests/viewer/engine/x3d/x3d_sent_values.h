// Test helper: what an output event sends.
#pragma once

#include "viewer/engine/x3d/fields/x3d_events.h"
#include "viewer/engine/x3d/fields/x3d_fields.h"

#include <vector>

// Keeps the values an output event sends, with their time stamps; the
// items of a multiple-value field are kept as a vector.
template <class TField, class TValue> class TSentValues {
public:
    explicit TSentValues(TX3DEvent& event)
    {
        TX3DEventReceive receive;
        receive.Code = [](void* data, TX3DEvent*, const TX3DField& value, const TX3DTime& time) {
            auto* self = static_cast<TSentValues*>(data);
            const auto& typed = dynamic_cast<const TField&>(value);
            if constexpr (requires { typed.Items(); })
                self->Values.push_back(TValue(typed.Items().L(), typed.Items().L() + typed.Count()));
            else
                self->Values.push_back(typed.Value());
            self->Times.push_back(time);
        };
        receive.Data = this;
        event.OnReceive().Add(receive);
    }
    std::vector<TValue> Values;
    std::vector<TX3DTime> Times;
};
