#pragma once
// Picture files attached to the project and placed on the plan: each has a place on one
// floor, a direction and a caption. The stored file names travel through the writer's
// and the reader's file mapping, so a package carries the pictures along.

#include <cstdint>
#include <vector>

#include "foundation/d_point.h"
#include "foundation/ini_reader.h"
#include "foundation/ini_writer.h"
#include "foundation/string_a.h"
#include "foundation/string_w.h"

class CPlAttachments : public IPlReadIniClient {
public:
    struct CPlAttachItem {
        CPlStringW File;  // full path of the picture
        CPlDPoint Position;
        double Angle = 0.0;  // degrees
        uint32_t Floor = 0;
        CPlStringW Caption;  // empty: the list shows its default text
    };

    CPlAttachments() = default;
    virtual ~CPlAttachments() = default;
    CPlAttachments(const CPlAttachments&) = default;
    CPlAttachments& operator=(const CPlAttachments&) = default;

    // File names are stored as the writer maps them.
    void Save(CPlIniWriter& writer, const CPlStringA& sectionName);
    void OnValue(const CPlStringA& key, const CPlStringW& value, CPlIniFileReader& reader) override;
    void Clear() { Items.clear(); }

    std::vector<CPlAttachItem> Items;
};
