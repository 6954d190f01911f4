#include "output/explore_setup.h"

#include <cmath>

#include "project/project.h"
#include "foundation/localize.h"
#include "foundation/number_text.h"

void Detect3DViewers(SPl3DViewerDetection& detection, const std::function<bool()>& inWindowAvailable,
                     const std::function<bool(const CPlStringW& file)>& hasAssociatedProgram,
                     const CPlStringW& libraryFile)
{
    if (detection.detected)
        return;
    detection.detected = true;
    // The two named viewers are found through a registry this system does not have.
    detection.cortona = false;
    detection.bsContact = false;
    detection.inWindow = inWindowAvailable && inWindowAvailable();
    detection.outside = detection.cortona || detection.bsContact;
    if (!detection.outside && hasAssociatedProgram)
        detection.outside = hasAssociatedProgram(libraryFile);
}

std::vector<int> Build3DTargetRows(const SPl3DViewerDetection& detection)
{
    std::vector<int> rows{kPl3DTargetOwnViewer};
    if (detection.outside || detection.inWindow)
        rows.push_back(kPl3DTargetPlugin);
    rows.push_back(kPl3DTargetBrowser);
    return rows;
}

int Row3DTarget(const std::vector<int>& rows, int target)
{
    if (target <= 0)
        return 0;
    for (size_t row = 0; row < rows.size(); ++row)
        if (rows[row] == target)
            return static_cast<int>(row);
    return static_cast<int>(rows.size()) - 1;
}

int Read3DZoom(const CPlStringW& text, int stored)
{
    return IntegerOrDefault(StrToDoubleDef(text, stored), stored);
}

double Read3DEyeHeight(const CPlStringW& text, double stored)
{
    double height = StrToDoubleDef(text, stored);
    if (!std::isfinite(height))
        height = stored;
    return height >= 1.0 ? height : 1.0;
}

bool Parse3DViewSize(const CPlStringA& text, int screenWidth, int screenHeight, SPlWindowBounds& bounds)
{
    if (text.Length() <= 9)
        return false;
    int numbers[4];
    if (ScanSeparatedInts(text.CStr(), '~', numbers, 4) != 4)
        return false;
    SPlWindowBounds read{numbers[0], numbers[1], numbers[2], numbers[3]};
    // A size below zero or beyond the screen is no placement the clamps below could mend.
    if (read.width < 0 || read.height < 0 || read.width > screenWidth || read.height > screenHeight)
        return false;
    if (read.left < 0)
        read.left = 0;
    if (read.top < 0)
        read.top = 0;
    if (read.width < 174)
        read.width = 174;
    if (static_cast<long long>(read.left) + read.width > screenWidth)
        read.left = screenWidth - read.width;
    if (static_cast<long long>(read.top) + read.height > screenHeight)
        read.top = screenHeight - read.height;
    bounds = read;
    return true;
}

bool Parse3DViewMaximised(const CPlStringA& text)
{
    if (text.Length() <= 2)
        return false;
    int numbers[2];
    return ScanSeparatedInts(text.CStr(), '~', numbers, 2) == 2 && numbers[1] > 0;
}

CPlStringA Build3DViewSize(const SPlWindowBounds& bounds)
{
    CPlStringA text;
    text.Format("%d~%d~%d~%d~", bounds.left, bounds.top, bounds.width, bounds.height);
    return text;
}

CPlStringA Build3DViewOptions(bool maximised)
{
    return maximised ? CPlStringA("0~1~") : CPlStringA("0~0~");
}
