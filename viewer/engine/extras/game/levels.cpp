#include "viewer/engine/extras/game/levels.h"

#include "viewer/engine/base/file_utils.h"
#include "viewer/engine/base/xml_config.h"

void TLevelInfoList::SaveToConfig(TZidariConfig& config)
{
    for (std::int32_t i = 0; i < Count(); ++i) {
        const TLevelInfo* level = Items(i);
        config.SetDeleteValueBool("levels_available/" + level->Name + "/played", level->Played, level->DefaultPlayed);
    }
}

namespace {

TZidariConfigEvent SaveEvent(TLevelInfoList* list)
{
    return TZidariConfigEvent::Of<TLevelInfoList, &TLevelInfoList::SaveToConfig>(list);
}

struct TLevelsHolder {
    TLevelInfoList* List = nullptr;

    TLevelsHolder()
    {
        List = new TLevelInfoList;
        List->References = 1;
        Config().OnSave.Add(SaveEvent(List));
    }
    ~TLevelsHolder()
    {
        // Whatever references are left at exit, the list goes with the process.
        if (List) {
            Config().OnSave.Remove(SaveEvent(List));
            delete List;
            List = nullptr;
        }
    }
};

TLevelsHolder& Holder()
{
    Config();
    static TLevelsHolder holder;
    return holder;
}

}  // namespace

TLevelInfoList* LevelsAvailable()
{
    return Holder().List;
}

void ReleaseLevelsAvailable()
{
    TLevelsHolder& holder = Holder();
    if (!holder.List)
        return;
    if (--holder.List->References > 0)
        return;
    Config().OnSave.Remove(SaveEvent(holder.List));
    delete holder.List;
    holder.List = nullptr;
}
