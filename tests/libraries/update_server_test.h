// A core test with a loopback update server: the program folder in the scratch folder,
// the texture library's project the core's, and the TextureServer settings pointing at
// the server, which answers 404 for every path not given a reply. CoreTest puts the
// settings back afterwards.
#pragma once

#include <filesystem>

#include "foundation/options.h"
#include "foundation/program_folders.h"
#include "libraries/texture_library.h"
#include "tests/core/core_test_support.h"
#include "tests/foundation/test_http_server.h"

namespace mirvale_test {

class UpdateServerTest : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        ResetDataFolderCache();
        SetProgramFolder(Wide(root / "prog/"));
        std::filesystem::create_directories(root / "prog");
        SetTextureLibraryProject(&core->m_project);
        CPlOptions* options = CPlOptions::GetInstance();
        options->TextureServer = u"127.0.0.1";
        options->TextureServerPort = server.Port();
        server.SetReply({TestHttpServer::Response(404, "Not Found", "missing")});
    }
    void TearDown() override
    {
        SetTextureLibraryProject(nullptr);
        CoreTest::TearDown();
    }

    TestHttpServer server;
};

}  // namespace mirvale_test
