// The print run at volume: the example shipping label (4 x 6 inches at 203
// dpi, one label a page) printed 1,000 and 10,000 times as a PDF file (print
// to file on the PDF queue), as the CUPS raster the label printer's queue
// takes (print to file on that queue: the printer device context's raster
// writer) and as PNG files (print to image). Each run is a fresh child
// process, so its peak resident size (VmHWM) is the run's own; a page leaves
// memory at EndPage, so the peak must not grow with the number of labels.
// The queues are those of a CUPS server the benchmark starts, as the tests
// do. Beside it, the 4 x 2 inch counting label at 300 dpi (three lines of
// text, a serial number, a Code 128 and a QR Code that count up) to PDF, CUPS
// raster and PNG files up to 100,000 labels, and the same label merged from
// CSV records by gLabels' batch printer, in the same run.
//
// The counting label, 1,000 labels on one core (taskset) of the loaded
// 8-core machine, two rounds, Release; gLabels 3.4.1's time includes its
// start-up, as a user waits for it:
//                     labels/s    ms a label   peak MB   file MB
//   PDF, before       333-356     2.8-3.0      24        3.9
//   PDF, after        404-455     2.2-2.5      22        4.7
//   raster            414-465     2.2-2.4      22        12.7
//   glabels-3-batch   71          14.0         528       2.8
// (before: cairo's PDF pages; after: the pages' inked bands written
// directly.) The shipping label goes to the PDF queue at the queue's 600
// dpi, whose whole pages are cleared and packed: 2.7 labels a second.
//
// The printer's page kept from page to page and cleared only where it was
// drawn on, the writers reading only each row's inked span: processor time
// a label (cpu_ms_per_label, steadier than the wall clock on a machine
// loaded to 18 on 8 cores), 1,000 counting labels and 100 shipping labels on
// Letter at 600 dpi, Release:
//                          before           after
//   counting, PDF          1.93 ms, 23 MB   1.70 ms, 23 MB
//   counting, raster       1.81 ms, 23 MB   1.80 ms, 23 MB
//   shipping on Letter     811 ms, 109 MB   42 ms, 110 MB
// (the Letter page through the office queue, which takes PDF, the same.)
// The page then read and cleared by blocks of 64 dots that hold ink (the
// shipping label's rows are its box's two edges and a few words, mostly
// white between them), and the label's white background, painted over rows
// that wait as white paper, writing nothing: shipping label on Letter,
// processor time a label, the same build before and after, pinned to one
// core, three runs each: 34.6-39.5 ms before, 27.2-28.4 ms after with the
// machine loaded to 11 on 8 cores (50.8-57.8 and 32.1-42.5 ms loaded to 27);
// peak 108 MB both, the same 3.2 MB of PDF. What is
// left of the page's own cost is reading each drawn row's span once (the
// label's 2,304 dots by 3,504 rows, 32 MB) and clearing its inked blocks.
// What the Letter page cost was clearing: 74 MB of rows written white every
// page, on memory fresh from the system each time. The C library handing
// freed pictures back to the system (and the next label faulting them in
// again) was hidden by that page's own allocation; with the page kept it
// cost 9 ms a counting label until the print run asked the library to keep
// them.
//
// The printer's page read once, at EndPage, its black dots packed to bits in
// that same pass (the PDF and raster writers copy the bits of the inked
// blocks instead of reading the 32-bit page a second time; the scan's lists
// are kept from page to page): counting label, 1,000 labels, processor time
// a label pinned to one core, before and after alternating, six runs each,
// load 16-24 on 8 cores: PDF 0.92-1.08 ms before, 0.83-0.96 after; raster
// 0.87-1.05 before, 0.78-0.93 after; peak 21 MB both, the raster files the
// same byte for byte. What is left of the page's own cost: that one read of
// each drawn row (EndPage, about a quarter of the raster run's time) and
// clearing its inked blocks for the next page (ClearRow, 5 %).
//
// Labels per second on the 8-core development machine (Release build),
// 1,000 / 10,000 labels:
//                 PDF file     CUPS raster   PNG files
//   before        19 / 7-13    42 / 41-46    21 / 14-21
//   after         41 / 40      388 / 377     36 / 37
// (before: 1,000 at load 1; 10,000 as measured when the benchmark was
// written. After: load falling from 6 to 1 over the run, other builds
// running beside it.)
// What went: the printer's measuring context was made for every measured
// text, each time asking the print server for its queues (about seven
// requests a label; now one context a run), symbols were ANDed onto the page
// through the general per-pixel blit, and finding a black-and-white page and
// packing its bits branched on every pixel. The largest cost left in the PDF
// and PNG runs is compression (zlib inside cairo's PDF images and the PNG
// encoder). Peak resident size stays flat from 1,000 to 10,000 labels.
//
// What each counting label did again though nothing had changed: the QR
// Code masked three times (measured twice before it was drawn), the rounded
// label background and the field boxes scanned into rows afresh. Measured
// without the masks, and the shapes' rows kept for the next label: 1,000
// labels, processor time a label, the same tree before and after, runs
// taken in turn on one core (load 19 on 8 cores), three each:
//                 before       after        peak MB
//   PDF           0.94-1.03    0.76-0.82    21
//   CUPS raster   0.90-0.96    0.72-0.74    21
//   PNG files     5.84-5.97    5.67-5.85    28
// 100,000 labels after: PDF 0.81 ms, 26 MB (the cross-reference offsets and
// page list a PDF keeps to its end, about 50 bytes a page); raster 0.69 ms,
// 21 MB. The PDF's pictures deflated at level 2 instead of 1: 4.46 MB instead of
// 4.70 for the same time. PNG stays at level 2: level 1 and the run-length
// strategy took as long and wrote 36.3 and 43.4 MB instead of 35.7. What is
// left: the page's scan and packing at EndPage (about half), deflate (a
// sixth of the PDF run), the symbols' pictures made and ANDed onto the page.
//
// The raster's lines encoded by our writer instead of libcups' (which
// compares each byte of a line with the next through a memcmp call: a tenth
// of the raster run): counting label, processor ms a label, pinned to one
// core, before and after in turn, load 12-14 on 8 cores, peak 20.5-20.8 MB
// both:
//                 before       after
//   1,000         0.70-0.80    0.57-0.76
//   10,000        0.63-0.65    0.52-0.61
// The 1,000-label file is the same byte for byte (TAV_BENCH_KEEP=folder
// keeps a run's output to compare). Then a block's black dots packed and
// grey told in one pass at EndPage, and the lines' runs scanned eight bytes
// at a time (instructions counted by callgrind, 1,000 labels: 8.27 billion,
// 7.97, 7.80), processor ms a label at load 18-19: 10,000 labels 0.51-0.54
// before both, 0.49-0.50 after; 1,000 labels 0.60-0.63 and 0.60-0.61.
//
// The PDF's cross-reference written in sections of 8,192 objects, each
// naming the one before it, and each later section's pages under a page
// tree node of their own: the writer keeps a section's offsets and page
// numbers, not the whole run's. Counting label to PDF, processor time a
// label and peak MB, one core, before and after taken in turn (three rounds,
// two at 100,000), load 12-16 on 8 cores:
//                 1,000 labels          10,000                100,000
//   before        0.72-0.80 ms, 21.4    0.66-0.69 ms, 21.8    0.65-0.71 ms, 25.8-26.2
//   after         0.74-0.85 ms, 21.5    0.68-0.70 ms, 21.6    0.65-0.85 ms, 21.7-21.9
// (the after run at 0.85 ms as the load rose to 16; the other pair 0.65 both).
// A document of fewer objects (1,000 labels) is the same bytes as before;
// of 10,000, 200 pages (the start, the end, either side of each section's
// end) read back the same, dot for dot. The heap's peak (heaptrack, the run
// in one process) is 19.4 MB at 10,000 and at 100,000 labels: nothing else
// grows with the pages.
//
// A print job's fixed cost: each device context it made and its document's
// start found the printer through libcups' list of every destination (the
// default's request, every queue's attributes, a try at the system bus,
// about 10 ms each, three a run); now one request for that one queue,
// about 1.5 ms. One counting label to PDF, the run by strace's timestamps:
// 76 ms before, 27 ms after. Then the printed symbols' pictures (read from
// the library's bitmap, then cut to the field) no longer cleared before
// being written whole. Counting label, 1,000 labels to PDF, instructions
// counted by callgrind in the child: 9.20 billion before, 9.20 after the
// lookup, 8.48 after the first picture, 7.73 after the second (each pair
// on the same tree). Processor ms a label, one core, before and after
// in turn, load 7 on 8 cores with tests running: 0.67-0.75 before, 0.69-0.71
// after the lookup and the first picture; 0.59-0.66 and 0.63-0.65 around the
// second: within the noise. The PDF (4.46 MB) and the raster file (12.7 MB) the same byte
// for byte. The PDF's deflate (a fifth of the instructions) stays at level 2:
// level 1, memory levels 5 to 9, windows of 2^10 to 2^15, the run-length
// strategy with and without rows taken from the row above, and one stream
// kept from picture to picture (with the C library keeping freed memory)
// were no quicker for as few bytes.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/child_process.h"
#include "cups_server.h"
#include "datasource/field_sources.h"
#include "document/file/layout_file.h"
#include "document/tools/example_layouts.h"
#include "platform/spool/devmode.h"
#include "platform/win.h"
#include "print/job/abort_flag.h"
#include "print/job/label_printer_job.h"
#include "tests/document/recording_layout_shell.h"

namespace fs = std::filesystem;

namespace {

// The last two put the label on a Letter sheet of the PDF queue and of the
// office raster queue, at 600 dpi: a page that is mostly white.
enum Output : int { kPdf = 0, kRaster = 1, kPng = 2, kPdfOnLetter = 3, kRasterOnLetter = 4 };

// What a child reports: the run's seconds and result, and its peak size.
struct ChildReport {
  double seconds = 0;
  double cpuSeconds = 0;  // the run's own processor time: what a loaded machine does not change
  long peakKb = 0;
  int result = 0;
  long outputBytes = 0;
};

long BytesUnder(const std::string& path) {
  std::error_code ec;
  if (fs::is_regular_file(path, ec)) return static_cast<long>(fs::file_size(path, ec));
  long total = 0;
  for (const auto& e : fs::directory_iterator(path, ec))
    if (e.is_regular_file(ec)) total += static_cast<long>(e.file_size(ec));
  return total;
}

// User and system time of a usage report.
double ProcessorSeconds(const rusage& usage) {
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// User and system time of this process so far.
double ProcessorSeconds() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return ProcessorSeconds(usage);
}

// In the child: the layout printed `labels` times; never returns.
[[noreturn]] void PrintInChild(int fd, Output output, int labels, const std::string& layout, const std::string& out) {
  RecordedLayoutMessages messages;  // a failure is reported, never asked
  InstallDataSourceServices();
  CLabelSetup setup;
  CFieldList fields;
  ChildReport report;
  if (LoadLayoutFile(layout.c_str(), nullptr, setup, fields, nullptr) == 1) {
    setup.lastPrinter = output == kRaster ? "zpl" : output == kRasterOnLetter ? "raster" : "pdf";
    setup.IsSysPrinter = 1;
    // The label is the page.
    DEVMODEA dm{};
    dm.dmSize = sizeof dm;
    dm.dmFields = DM_PAPERWIDTH | DM_PAPERLENGTH | DM_PRINTQUALITY | DM_YRESOLUTION;
    dm.dmPaperWidth = static_cast<short>((setup.labelWidth * 254 + 500) / 1000);
    dm.dmPaperLength = static_cast<short>((setup.labelHeight * 254 + 500) / 1000);
    dm.dmPrintQuality = dm.dmYResolution = static_cast<short>(setup.dpiX);
    if (output == kPdfOnLetter || output == kRasterOnLetter) {
      dm.dmFields = DM_PAPERSIZE | DM_PRINTQUALITY | DM_YRESOLUTION;
      dm.dmPaperSize = DMPAPER_LETTER;
      dm.dmPrintQuality = dm.dmYResolution = 600;
    }
    // The PDF queue's paper has unprintable edges: the label goes on paper
    // that much larger, so that it fits the printable area.
    if (output == kPdf) {
      if (HDC probe = CreateDCA("WINSPOOL", "pdf", nullptr, &dm)) {
        const int dpi = GetDeviceCaps(probe, LOGPIXELSX);
        dm.dmPaperWidth = static_cast<short>(dm.dmPaperWidth + (GetDeviceCaps(probe, PHYSICALWIDTH) - GetDeviceCaps(probe, HORZRES)) * 254 / dpi);
        dm.dmPaperLength = static_cast<short>(dm.dmPaperLength + (GetDeviceCaps(probe, PHYSICALHEIGHT) - GetDeviceCaps(probe, VERTRES)) * 254 / dpi);
        DeleteDC(probe);
      }
    }
    CLabelPrinterJob job;
    CPrintJob& ctx = job.context();
    ctx.mode = output == kPng ? PrintMode::kImages : PrintMode::kFile;
    ctx.quantity = labels;
    ctx.layoutPath = out.c_str();
    ctx.severalImages = output == kPng;
    ctx.imageFormat = 101;
    ctx.overwriteAnswer = 1;
    job.outputPath = out.c_str();
    job.SetPrinterSettings(&dm);
    job.Prepare(setup, fields);
    ClearPrintAbort();
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = ProcessorSeconds();
    report.result = job.Run(nullptr);
    report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    report.cpuSeconds = ProcessorSeconds() - cpuStart;
    if (report.result != 1)
      for (const std::string& m : messages.shell().shownMessages) std::fprintf(stderr, "print run: %s\n", m.c_str());
  }
  report.peakKb = PeakResidentKb();
  report.outputBytes = BytesUnder(output == kPng ? fs::path(out).parent_path().string() : out);
  const ssize_t written = ::write(fd, &report, sizeof report);
  ::_exit(written == static_cast<ssize_t>(sizeof report) ? 0 : 1);
}

// The example layouts, written once into the server's folder.
std::string WrittenLayout(const std::string& name) {
  const std::string folder = cups_test::ServerFolder() + "/bench_layouts";
  InstallDataSourceServices();
  if (name == "counting_label.bcd") {
    fs::create_directories(folder);
    const std::string path = folder + "/" + name;
    return WriteCountingLabel(path) ? path : std::string();
  }
  for (const std::string& p : WriteExampleLayouts(folder))
    if (p.find(name) != std::string::npos) return p;
  return std::string();
}

const std::string& ShippingLayout() {
  static const std::string path = WrittenLayout("shipping_label.bcd");
  return path;
}

const std::string& CountingLayout() {
  static const std::string path = WrittenLayout("counting_label.bcd");
  return path;
}

// Prints the layout in a fresh child process per iteration: its time, its
// labels per second and peak size.
void PrintLabels(benchmark::State& state, const std::string& layout) {
  const auto output = static_cast<Output>(state.range(0));
  const int labels = static_cast<int>(state.range(1));
  if (cups_test::ServerFolder().empty() || layout.empty()) {
    state.SkipWithError("no print server");
    return;
  }
  ChildReport report;
  for (auto _ : state) {
    const std::string folder = cups_test::ServerFolder() + "/bench_out";
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string out =
        folder + (output == kPng ? "/label" : output == kPdf || output == kPdfOnLetter ? "/labels.pdf" : "/labels.ras");
    // A fresh process: the peak resident size is this run's.
    const bool got = ReportFromChild(report, [&](int fd) { PrintInChild(fd, output, labels, layout, out); });
    // TAV_BENCH_KEEP names a folder to keep the last run's output in (to
    // compare two builds' files byte for byte).
    if (const char* keep = std::getenv("TAV_BENCH_KEEP"); keep != nullptr && got) {
      std::error_code ec;
      fs::create_directories(keep, ec);
      fs::copy(folder, keep, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    }
    fs::remove_all(folder);
    if (!got || report.result != 1) {
      state.SkipWithError("the print run failed");
      return;
    }
    state.SetIterationTime(report.seconds);
  }
  state.counters["labels_per_second"] = labels / report.seconds;
  state.counters["ms_per_label"] = 1000.0 * report.seconds / labels;
  state.counters["cpu_ms_per_label"] = 1000.0 * report.cpuSeconds / labels;
  state.counters["peak_rss_MB"] = static_cast<double>(report.peakKb) / 1024.0;
  state.counters["output_MB"] = static_cast<double>(report.outputBytes) / (1024.0 * 1024.0);
}

void BM_PrintShippingLabels(benchmark::State& state) { PrintLabels(state, ShippingLayout()); }
BENCHMARK(BM_PrintShippingLabels)
    ->ArgNames({"output", "labels"})
    ->ArgsProduct({{kPdf, kRaster, kPng}, {1000, 10000}})
    ->ArgsProduct({{kPdfOnLetter, kRasterOnLetter}, {100}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

// The 4 x 2 inch label whose serial number, Code 128 and QR Code count up,
// at 300 dpi: to a PDF file, to the label printer's CUPS raster and as PNG
// files, 1,000, 10,000 and 100,000 labels (memory must stay flat; 100,000
// PNG files take about 3.5 GB of the temporary folder while they run).
void BM_PrintCountingLabels(benchmark::State& state) { PrintLabels(state, CountingLayout()); }
BENCHMARK(BM_PrintCountingLabels)
    ->ArgNames({"output", "labels"})
    ->ArgsProduct({{kPdf, kRaster, kPng}, {1000, 10000, 100000}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

// The same label in gLabels 3 (Debian package glabels, installed by
// scripts/install-deps.sh --bench): its batch printer merges the values from
// one CSV record a label into a PDF file. The counters give the same values
// our counters print: the serial, the Code 128 and the QR Code from 1.
std::string Padded(const char* prefix, int width, int n) {
  const std::string digits = std::to_string(n);
  return prefix + std::string(static_cast<size_t>(width) - digits.size(), '0') + digits;
}

void WriteGlabelsJob(const std::string& folder, int labels) {
  std::ofstream csv(folder + "/records.csv");
  csv << "serial,code,qr\n";
  for (int n = 1; n <= labels; ++n)
    csv << Padded("", 8, n) << ',' << Padded("SN-", 17, n) << ',' << Padded("TAV-", 56, n) << '\n';
  // Fonts and places as our layout has them; the objects' matrices are the
  // identity (without them gLabels draws nothing).
  constexpr const char* kIdentity = R"( a0="1" a1="0" a2="0" a3="1" a4="0" a5="0")";
  const auto text = [&](const char* x, const char* y, int size, bool bold, const std::string& content) {
    return std::string(R"(<Object-text x=")") + x + R"(in" y=")" + y + R"(in" w="2.6in" h="0.3in")" + kIdentity +
           R"( justify="Left" valign="Top"><Span font_family="Liberation Sans" font_size=")" + std::to_string(size) +
           R"(" font_weight=")" + (bold ? "Bold" : "Normal") + R"(" font_italic="False" color="0x000000ff")" +
           R"( line_spacing="1">)" + content + "</Span></Object-text>\n";
  };
  std::ofstream doc(folder + "/label.glabels");
  doc << R"(<?xml version="1.0"?>
<Glabels-document xmlns="http://glabels.org/xmlns/3.0/">
<Template brand="Tavrendel" part="counting-4x2" size="Other" width="4in" height="2in" description="4 x 2 in">
<Label-rectangle id="0" width="4in" height="2in" round="0in" x_waste="0in" y_waste="0in">
<Markup-margin size="0in"/><Layout nx="1" ny="1" x0="0in" y0="0in" dx="4in" dy="2in"/>
</Label-rectangle></Template>
<Objects id="0" rotate="False">
)" << text("0.1", "0.08", 12, true, "Tavrendel Works")
      << text("0.1", "0.35", 10, false, "12 Harbour Road, Leith")
      << text("0.1", "0.58", 10, false, "Batch 7 of the winter run")
      << text("0.1", "0.82", 12, false, R"(<Field name="serial"/>)")
      << R"(<Object-barcode x="0.1in" y="1.15in" w="2.6in" h="0.6in")" << kIdentity
      << R"( backend="gnu-barcode" style="Code128" text="False" checksum="True" color="0x000000ff" field="code"/>
<Object-barcode x="2.85in" y="0.25in" w="0.9in" h="0.9in")"
      << kIdentity << R"( backend="libqrencode" style="IEC18004" text="False" checksum="True" color="0x000000ff" field="qr"/>
</Objects>
<Merge type="Text/Comma/Line1Keys" src="records.csv"/>
</Glabels-document>
)";
}

void BM_GlabelsBatch(benchmark::State& state) {
  const int labels = static_cast<int>(state.range(0));
  if (::system("command -v glabels-3-batch > /dev/null") != 0) {
    state.SkipWithError("glabels-3-batch is not installed (scripts/install-deps.sh --bench)");
    return;
  }
  const std::string folder = (fs::temp_directory_path() / ("tav_bench_glabels_" + std::to_string(::getpid()))).string();
  fs::remove_all(folder);
  fs::create_directories(folder);
  WriteGlabelsJob(folder, labels);
  const std::string out = folder + "/labels.pdf";
  double seconds = 0;
  double cpuSeconds = 0;  // gLabels' own processor time, as the print runs report theirs
  long peakKb = 0;
  for (auto _ : state) {
    fs::remove(out);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
      if (::chdir(folder.c_str()) != 0) ::_exit(127);
      const int devnull = ::open("/dev/null", O_WRONLY);
      ::dup2(devnull, 1);
      ::dup2(devnull, 2);
      ::execlp("glabels-3-batch", "glabels-3-batch", "-o", out.c_str(), "-i", "records.csv", "label.glabels",
               static_cast<char*>(nullptr));
      ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    cpuSeconds = ProcessorSeconds(usage);
    peakKb = usage.ru_maxrss;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || BytesUnder(out) == 0) {
      state.SkipWithError("glabels-3-batch failed");
      break;
    }
    state.SetIterationTime(seconds);
  }
  state.counters["labels_per_second"] = labels / seconds;
  state.counters["ms_per_label"] = 1000.0 * seconds / labels;
  state.counters["cpu_ms_per_label"] = 1000.0 * cpuSeconds / labels;
  state.counters["peak_rss_MB"] = static_cast<double>(peakKb) / 1024.0;
  state.counters["output_MB"] = static_cast<double>(BytesUnder(out)) / (1024.0 * 1024.0);
  fs::remove_all(folder);
}
BENCHMARK(BM_GlabelsBatch)->ArgNames({"labels"})->Arg(1000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  cups_test::StopServer();
  return 0;
}
