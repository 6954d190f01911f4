#include "document/attachments.h"

#include "drawing/font.h"
#include "foundation/number_text.h"
#include "foundation/string_tokenizer.h"

void CPlAttachments::Save(CPlIniWriter& writer, const CPlStringA& sectionName)
{
    writer.WriteSection(sectionName);
    for (size_t i = 0; i < Items.size(); ++i) {
        CPlAttachItem& item = Items[i];
        CPlStringW path = item.File;
        CPlStringW text = writer.MapFileName(path, EPlFileKind::Picture);
        text += u'|';
        text += EscapeBarField(item.Caption);
        for (double number : {item.Position.x, item.Position.y, item.Angle}) {
            text += u'|';
            text += FormatDoubleW(number);
        }
        text += u'|';
        text += CPlStringW(static_cast<unsigned>(item.Floor));
        CPlStringA key;
        key.Format("Item%d", static_cast<int>(i));
        writer.WriteString(key.CStr(), text);
    }
}

void CPlAttachments::OnValue(const CPlStringA& key, const CPlStringW& value, CPlIniFileReader& reader)
{
    if (key.Left(4) != "Item")
        return;
    CPlAttachItem item;
    CPlStringTokenizer tokens(value, u'|');
    for (int index = 0; tokens.HasMoreTokens() && index < 6; ++index) {
        CPlStringW token = tokens.NextToken();
        switch (index) {
        case 0: item.File = reader.MapFileName(token, EPlFileKind::Picture); break;
        case 1: item.Caption = UnescapeBarField(token); break;
        case 2: item.Position.x = ScanPlanNumber(token, 0.0); break;
        case 3: item.Position.y = ScanPlanNumber(token, 0.0); break;
        case 4: item.Angle = ScanPlanNumber(token, 0.0); break;
        default: item.Floor = static_cast<uint32_t>(token.ToInt(0)); break;
        }
    }
    Items.push_back(item);
}
