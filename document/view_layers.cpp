#include "document/view_layers.h"

#include <utility>

#include "drawing/font.h"
#include "foundation/string_tokenizer.h"

CPlViewLayers::CPlViewLayers()
{
    Reset();
}

void CPlViewLayers::Reset()
{
    Layers.clear();
    AddLayer(CPlStringW());
    Active = 0;
    Visibility3D = true;
}

void CPlViewLayers::AddLayer(const CPlStringW& name)
{
    CViewLayerItem item;
    item.Name = name;
    Layers.push_back(item);
}

CPlStringW CPlViewLayers::GetLayerName(int index) const
{
    return InRange(index) ? Layers[index].Name : CPlStringW();
}

void CPlViewLayers::SetLayerName(int index, const CPlStringW& name)
{
    if (InRange(index))
        Layers[index].Name = name;
}

int CPlViewLayers::GetLayerOpacity(int index) const
{
    return InRange(index) ? Layers[index].Opacity : 0;
}

void CPlViewLayers::SetLayerOpacity(int index, int value)
{
    if (InRange(index))
        Layers[index].Opacity = value;
}

bool CPlViewLayers::IsLayerVisible(int index) const
{
    return InRange(index) ? Layers[index].Visible : true;
}

void CPlViewLayers::SetLayerVisible(int index, bool visible)
{
    if (InRange(index))
        Layers[index].Visible = visible;
}

bool CPlViewLayers::IsLayerShownIn3D(int index) const
{
    return IsLayerVisible(index) || Visibility3D;
}

bool CPlViewLayers::RemoveLayer(int index)
{
    if (!InRange(index) || GetCount() <= 1)
        return false;
    Layers.erase(Layers.begin() + index);
    return true;
}

void CPlViewLayers::SwapLayers(int a, int b)
{
    if (InRange(a) && InRange(b))
        std::swap(Layers[a], Layers[b]);
}

int CPlViewLayers::GetActiveLayer() const
{
    if (IsLayerVisible(Active))
        return Active;
    for (int i = 0; i < GetCount(); ++i) {
        if (Layers[i].Visible)
            return i;
    }
    return 0;
}

void CPlViewLayers::Save(CPlIniWriter& writer, const CPlStringA& sectionName) const
{
    writer.WriteSection(sectionName);
    writer.WriteInt("Count", GetCount());
    writer.WriteInt("Active", Active);
    writer.WriteInt("Visibility3D", Visibility3D ? 1 : 0);
    for (int i = 0; i < GetCount(); ++i) {
        const CViewLayerItem& layer = Layers[i];
        CPlStringW text(layer.Visible ? u"1|" : u"0|");
        text += EscapeBarField(layer.Name);
        if (layer.Opacity > 0) {
            text += u'|';
            text += CPlStringW(layer.Opacity);
        }
        CPlStringA key;
        key.Format("Layer%02d", i);
        writer.WriteString(key.CStr(), text);
    }
}

void CPlViewLayers::OnValue(const CPlStringA& key, const CPlStringW& value, CPlIniFileReader&)
{
    if (key == "Count") {
        // The layers that follow are appended; the number itself is not needed.
        Layers.clear();
        Active = 0;
    } else if (key == "Active") {
        Active = CPlIniFileReader::ValueToInt(value, Active);
    } else if (key == "Visibility3D") {
        Visibility3D = CPlIniFileReader::ValueToInt(value, Visibility3D ? 1 : 0) > 0;
    } else if (key.Length() > 5 && key.Left(5) == "Layer" && value.Length() > 1) {
        CViewLayerItem layer;
        CPlStringTokenizer tokens(value, u'|');
        for (int index = 0; tokens.HasMoreTokens() && index < 3; ++index) {
            CPlStringW token = tokens.NextToken();
            if (index == 0)
                layer.Visible = token == u"1";
            else if (index == 1)
                layer.Name = UnescapeBarField(token);
            else
                layer.Opacity = token.ToInt(100);
        }
        Layers.push_back(layer);
    }
}
