#pragma once
// The drawing layers of one floor: each has a visibility, a name and a transparency with
// which its objects are drawn. The list knows nothing of the objects: the floor moves the
// objects' layer numbers when layers are removed, merged or swapped.

#include <vector>

#include "foundation/ini_reader.h"
#include "foundation/ini_writer.h"
#include "foundation/string_a.h"
#include "foundation/string_w.h"

class CPlViewLayers : public IPlReadIniClient {
public:
    struct CViewLayerItem {
        bool Visible = true;
        CPlStringW Name;
        int Opacity = 0;  // transparency percent the layer is drawn with
    };

    CPlViewLayers();
    virtual ~CPlViewLayers() = default;
    CPlViewLayers(const CPlViewLayers&) = default;
    CPlViewLayers& operator=(const CPlViewLayers&) = default;

    // One visible unnamed layer, active 0, hidden layers shown in 3D.
    void Reset();
    int GetCount() const { return static_cast<int>(Layers.size()); }
    void AddLayer(const CPlStringW& name);

    // Indices out of range read as the defaults and are ignored by the writers.
    CPlStringW GetLayerName(int index) const;
    void SetLayerName(int index, const CPlStringW& name);
    int GetLayerOpacity(int index) const;
    void SetLayerOpacity(int index, int value);
    bool IsLayerVisible(int index) const;
    void SetLayerVisible(int index, bool visible);
    bool IsLayerShownIn3D(int index) const;
    void SetShowHiddenIn3D(bool flag) { Visibility3D = flag; }
    bool GetShowHiddenIn3D() const { return Visibility3D; }
    // Never removes the only layer.
    bool RemoveLayer(int index);
    void SwapLayers(int a, int b);
    // Active when that layer is visible, else the first visible layer, else 0.
    int GetActiveLayer() const;

    void Save(CPlIniWriter& writer, const CPlStringA& sectionName) const;
    void OnValue(const CPlStringA& key, const CPlStringW& value, CPlIniFileReader& reader) override;

    std::vector<CViewLayerItem> Layers;
    int Active = 0;  // may lie outside the list, as a file may say
    bool Visibility3D = true;

private:
    bool InRange(int index) const { return index >= 0 && index < GetCount(); }
};
