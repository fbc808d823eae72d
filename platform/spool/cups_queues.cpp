/*
 * Lists the print queues of the server the client is set up for, looks one queue up by name with a
 * single attribute request, and gathers a queue's capabilities: media sizes and default,
 * resolutions, paper sources, and, from its PPD, whether its filters read raster and its named
 * resolution choices. Every request goes through the calling thread's query connection, and a
 * complete answer calls ServerAnswered so later requests get the full wait again. Capabilities
 * stay in a process-wide cache keyed by the name as asked until ForgetCupsCapabilities clears it.
 */
#include "platform/spool/cups_queues.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>

#include <cups/cups.h>

#include "platform/spool/cups_connection.h"

namespace spool {
namespace {

// Frees the array cupsGetDests2 returned, with the count it reported, on every return path of
// CupsQueues.
struct DestList {
  cups_dest_t* dests = nullptr;
  int count = 0;
  ~DestList() { cupsFreeDests(count, dests); }
};

struct InfoOwner {
  void operator()(cups_dinfo_t* info) const { cupsFreeDestInfo(info); }
};
using UniqueInfo = std::unique_ptr<cups_dinfo_t, InfoOwner>;

// An absent option gives "", so callers compare without null checks: a queue with no
// "printer-is-accepting-jobs" gives "", which is not "false", so it counts as accepting.
std::string OptionOf(const cups_dest_t& dest, const char* name) {
  const char* value = cupsGetOption(name, dest.num_options, dest.options);
  return value ? value : "";
}

CupsMedia MediaOf(const cups_size_t& size) {
  return {size.media, size.width, size.length, size.left, size.bottom, size.right, size.top};
}

// Rounds to the nearest dot per inch: 118 dpcm gives (118*254+50)/100 = 30022/100 = 300.
constexpr int PerInch(int perCentimetre) { return (perCentimetre * 254 + 50) / 100; }

// "300dpi", "1200x600dpi" or "118dpcm": dots per inch across and down;
// nothing for any other name.
std::optional<std::pair<int, int>> ResolutionOfChoice(std::string_view name) {
  // Reads a positive number at the front of `name` and consumes it, so `name` ends up holding what
  // follows: "1200x600dpi" gives x 1200 and y 600, then "dpi"; "118dpcm" gives 300 both ways;
  // "300" alone leaves "" and is refused.
  const auto number = [&name](int& out) {
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), out);
    if (error != std::errc() || out <= 0) return false;
    name.remove_prefix(static_cast<size_t>(end - name.data()));
    return true;
  };
  int x = 0, y = 0;
  if (!number(x)) return std::nullopt;
  y = x;
  if (!name.empty() && name.front() == 'x') {
    name.remove_prefix(1);
    if (!number(y)) return std::nullopt;
  }
  if (name == "dpcm") {
    x = PerInch(x);
    y = PerInch(y);
  } else if (name != "dpi") {
    return std::nullopt;
  }
  return std::make_pair(x, y);
}

// A number of a choice's page-device code ("<</cupsBitsPerColor 1 ...>>"),
// 0 when the code does not set it.
int PageDeviceValue(std::string_view code, std::string_view key) {
  // Skips the slash, the key and one space before reading; a value not right after that one space,
  // or no number there, leaves 0.
  const size_t at = code.find("/" + std::string(key) + " ");
  if (at == std::string_view::npos) return 0;
  code.remove_prefix(at + key.size() + 2);
  int value = 0;
  std::from_chars(code.data(), code.data() + code.size(), value);
  return value;
}

// What the queue's PPD says (queues without one are driverless and take
// PDF): whether its driver's filters read raster, and the names of its
// resolutions.
void ReadPpd(const std::string& queue, CupsCapabilities& caps) {
  // The PPD is downloaded into a temporary file and read back from its start; any failure returns
  // with `caps` untouched, so the queue reads as taking no raster and having no named choices.
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::tmpfile(), &std::fclose);
  if (!file) return;
  const std::string resource = "/printers/" + queue + ".ppd";
  if (cupsGetFd(QueryConnection(), resource.c_str(), fileno(file.get())) != HTTP_STATUS_OK) return;
  std::rewind(file.get());
  char line[1024];
  static constexpr std::string_view kResolution = "*Resolution ";
  // A line longer than the buffer is read in pieces, and each later piece is tested as a line of
  // its own.
  while (std::fgets(line, sizeof line, file.get())) {
    const std::string_view text(line);
    if (text.rfind(kResolution, 0) == 0) {
      // "*Resolution NAME/Text: code": the choice's name.
      const std::string_view rest = text.substr(kResolution.size());
      // "*Resolution 600dpi/600 DPI: ..." gives "600dpi"; a name that ResolutionOfChoice refuses
      // adds no choice.
      const std::string_view name = rest.substr(0, rest.find_first_of("/:"));
      if (const auto dpi = ResolutionOfChoice(name))
        caps.resolutionChoices.push_back({dpi->first, dpi->second, std::string(name), PageDeviceValue(rest, "cupsBitsPerColor"),
                                          PageDeviceValue(rest, "cupsColorSpace")});
      continue;
    }
    if (text.rfind("*cupsFilter:", 0) != 0 && text.rfind("*cupsFilter2:", 0) != 0) continue;
    // "source [destination] cost program": a real program reading raster
    // (a "-" only passes the document on unchanged).
    const size_t open = text.find('"'), close = text.rfind('"');
    // The filter is the text between the first and last quotes; the program is the word after its
    // last space, or the whole text if it has none.
    if (open == std::string_view::npos || close <= open) continue;
    const std::string_view filter = text.substr(open + 1, close - open - 1);
    const std::string_view program = filter.substr(filter.rfind(' ') + 1);
    // For "application/vnd.cups-raster application/vnd.x 0 rastertox" the program is "rastertox",
    // so the queue takes raster.
    if (filter.rfind("application/vnd.cups-raster ", 0) == 0 && program != "-") caps.takesRaster = true;
  }
}

// Horizontal dots per inch only, each value once, ascending, so the last is the highest.
std::vector<int> ResolutionsOf(ipp_attribute_t* attribute) {
  std::vector<int> out;
  for (int i = 0; i < ippGetCount(attribute); ++i) {
    int y = 0;
    ipp_res_t units = IPP_RES_PER_INCH;
    int x = ippGetResolution(attribute, i, &y, &units);
    if (units == IPP_RES_PER_CM) x = PerInch(x);
    if (x > 0 && std::find(out.begin(), out.end(), x) == out.end()) out.push_back(x);
  }
  std::sort(out.begin(), out.end());
  return out;
}

// Every across-and-down pair in the server's order, duplicates kept; pairs with a non-positive
// value are dropped.
std::vector<std::pair<int, int>> PairsOf(ipp_attribute_t* attribute) {
  std::vector<std::pair<int, int>> out;
  for (int i = 0; i < ippGetCount(attribute); ++i) {
    int y = 0;
    ipp_res_t units = IPP_RES_PER_INCH;
    int x = ippGetResolution(attribute, i, &y, &units);
    if (units == IPP_RES_PER_CM) x = PerInch(x), y = PerInch(y);
    if (x > 0 && y > 0) out.emplace_back(x, y);
  }
  return out;
}

std::vector<std::string> StringsOf(ipp_attribute_t* attribute) {
  std::vector<std::string> out;
  for (int i = 0; i < ippGetCount(attribute); ++i)
    if (const char* s = ippGetString(attribute, i, nullptr)) out.emplace_back(s);
  return out;
}

// Reads everything from one copy of the queue's info and frees it on return; `error` gets libcups'
// message only when the info cannot be had.
std::optional<CupsCapabilities> Ask(cups_dest_t* dest, std::string* error) {
  http_t* const server = QueryConnection();
  UniqueInfo info(cupsCopyDestInfo(server, dest));
  if (!info) {
    if (error) *error = cupsLastErrorString();
    return std::nullopt;
  }
  CupsCapabilities caps;
  cups_size_t size{};
  // The queue's own default (its "media-default", the PPD's default page
  // size): cupsGetDestMediaDefault answers the first size of the list on
  // queues whose media come from a PPD.
  const std::vector<std::string> byDefault =
      StringsOf(cupsFindDestDefault(server, dest, info.get(), "media"));
  // The default's name is looked up among the queue's sizes; when that fails, libcups' own default
  // is taken.
  if (!byDefault.empty() && cupsGetDestMediaByName(server, dest, info.get(), byDefault.front().c_str(),
                                                   CUPS_MEDIA_FLAGS_DEFAULT, &size))
    caps.defaultMedia = MediaOf(size);
  else if (cupsGetDestMediaDefault(server, dest, info.get(), CUPS_MEDIA_FLAGS_DEFAULT, &size))
    caps.defaultMedia = MediaOf(size);
  const int mediaCount = cupsGetDestMediaCount(server, dest, info.get(), CUPS_MEDIA_FLAGS_DEFAULT);
  for (int i = 0; i < mediaCount; ++i)
    if (cupsGetDestMediaByIndex(server, dest, info.get(), i, CUPS_MEDIA_FLAGS_DEFAULT, &size))
      caps.media.push_back(MediaOf(size));
  ipp_attribute_t* resolutions = cupsFindDestSupported(server, dest, info.get(), "printer-resolution");
  caps.resolutions = ResolutionsOf(resolutions);
  caps.resolutionPairs = PairsOf(resolutions);
  const std::vector<int> defaults =
      ResolutionsOf(cupsFindDestDefault(server, dest, info.get(), "printer-resolution"));
  // The server's default resolution, else the highest supported, else 0.
  caps.defaultResolution = !defaults.empty() ? defaults.front() : caps.resolutions.empty() ? 0 : caps.resolutions.back();
  caps.sources = StringsOf(cupsFindDestSupported(server, dest, info.get(), "media-source"));
  const std::vector<std::string> source =
      StringsOf(cupsFindDestDefault(server, dest, info.get(), "media-source"));
  caps.defaultSource = source.empty() ? std::string() : source.front();
  ReadPpd(dest->name, caps);
  return caps;
}

struct Cache {
  std::mutex lock;
  std::map<std::string, CupsCapabilities> byQueue;
};
Cache& TheCache() {
  // The heap object is never deleted, so no destructor runs for it at exit.
  static Cache* cache = new Cache;
  return *cache;
}

}  // namespace

// An empty list also fills `error` with libcups' last message, and only a non-empty list with a
// success status counts as the server answering.
std::vector<CupsQueue> CupsQueues(std::string* error) {
  DestList list;
  list.count = cupsGetDests2(QueryConnection(), &list.dests);
  std::vector<CupsQueue> out;
  if (list.count > 0 && cupsLastError() <= IPP_STATUS_OK_CONFLICTING) ServerAnswered();
  else if (error) *error = cupsLastErrorString();
  for (int i = 0; i < list.count; ++i) {
    const cups_dest_t& d = list.dests[i];
    if (d.instance) continue;  // instances are option sets of a queue, not queues
    out.push_back({d.name, OptionOf(d, "device-uri"), OptionOf(d, "printer-make-and-model"),
                   OptionOf(d, "printer-is-accepting-jobs") != "false"});
  }
  return out;
}

// One request for the one queue, its four attributes, instead of the whole
// list (two requests, every queue's attributes): a print job looks its
// queue up each time it makes a device context and when its document
// starts. The server matches the name as CUPS names match, whatever the
// case, and answers its own spelling.
std::optional<CupsQueue> FindCupsQueue(const std::string& name) {
  // An instance ("queue/instance") is an option set, never a queue.
  if (name.empty() || name.find('/') != std::string::npos) return std::nullopt;
  char uri[HTTP_MAX_URI];
  // The name is percent-encoded into the resource path; a name that does not fit in the URI gives
  // no queue.
  if (httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/printers/%s",
                       name.c_str()) != HTTP_URI_STATUS_OK)
    return std::nullopt;
  ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
  static constexpr const char* kWanted[] = {"printer-name", "device-uri", "printer-make-and-model",
                                            "printer-is-accepting-jobs"};
  ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", std::size(kWanted), nullptr,
                kWanted);
  // cupsDoRequest consumes `request`, so only the response is freed here.
  const std::unique_ptr<ipp_t, void (*)(ipp_t*)> response(cupsDoRequest(QueryConnection(), request, "/"), ippDelete);
  if (!response) return std::nullopt;
  // Any response means the server answered, even with an error status, which the next line then
  // rejects (an unknown queue, for one).
  ServerAnswered();
  if (cupsLastError() > IPP_STATUS_OK_CONFLICTING) return std::nullopt;
  const auto text = [&](const char* attribute, ipp_tag_t tag) {
    const char* value = ippGetString(ippFindAttribute(response.get(), attribute, tag), 0, nullptr);
    return std::string(value ? value : "");
  };
  CupsQueue queue{text("printer-name", IPP_TAG_NAME), text("device-uri", IPP_TAG_URI),
                  text("printer-make-and-model", IPP_TAG_TEXT), true};
  if (ipp_attribute_t* accepting = ippFindAttribute(response.get(), "printer-is-accepting-jobs", IPP_TAG_BOOLEAN))
    queue.acceptingJobs = ippGetBoolean(accepting, 0) != 0;
  // A response without "printer-name" is treated as no queue.
  if (queue.name.empty()) return std::nullopt;
  return queue;
}

// Cached under the name as given, so differently spelled names of one queue get separate entries;
// the lock is not held while the server is asked, so two threads may ask for one queue and the
// later store wins.
std::optional<CupsCapabilities> CupsCapabilitiesOf(const std::string& name, std::string* error) {
  Cache& cache = TheCache();
  {
    std::lock_guard hold(cache.lock);
    if (auto it = cache.byQueue.find(name); it != cache.byQueue.end()) return it->second;
  }
  cups_dest_t* dest = cupsGetNamedDest(QueryConnection(), name.c_str(), nullptr);
  if (!dest) {
    if (error) *error = cupsLastErrorString();
    return std::nullopt;
  }
  std::optional<CupsCapabilities> caps = Ask(dest, error);
  cupsFreeDests(1, dest);
  if (caps) {
    std::lock_guard hold(cache.lock);
    // Only successes are stored; a failed lookup asks the server again next time.
    cache.byQueue[name] = *caps;
  }
  return caps;
}

// Drops every queue's entry, so the next lookup of each asks the server again.
void ForgetCupsCapabilities() {
  std::lock_guard hold(TheCache().lock);
  TheCache().byQueue.clear();
}

}  // namespace spool
