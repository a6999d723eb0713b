#pragma once
class DevServer;
// Seeds the demo accounts of the development server.
namespace DemoData {
void seed(DevServer& server);
}
