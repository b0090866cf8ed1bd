#include "support/HomeNetwork.h"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

const char* const kIp = "/usr/sbin/ip";
const char* const kNft = "/usr/sbin/nft";
const char* const kDaemon = "/usr/sbin/miniupnpd";
constexpr double kDaemonStartSeconds = 10.0;

int run(const std::string& command) {
    const int status = std::system((command + " >/dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string output(const std::string& command) {
    std::string text;
    if (FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r")) {
        char buffer[4096];
        std::size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
        pclose(pipe);
    }
    return text;
}

// The router: NAT out of the internet side, nothing in but what miniupnpd opens, in
// the chains it fills (the names its configuration below gives).
std::string ruleset(const std::string& lan, const std::string& wan) {
    return "table inet ddl_router {\n"
           "  chain forward {\n"
           "    type filter hook forward priority 0; policy drop;\n"
           "    ct state established,related accept\n"
           "    iifname \"" + lan + "\" oifname \"" + wan + "\" accept\n"
           "    jump miniupnpd\n"
           "  }\n"
           "  chain miniupnpd {\n  }\n"
           "  chain prerouting {\n"
           "    type nat hook prerouting priority -100; policy accept;\n"
           "    jump prerouting_miniupnpd\n"
           "  }\n"
           "  chain postrouting {\n"
           "    type nat hook postrouting priority 100; policy accept;\n"
           "    jump postrouting_miniupnpd\n"
           "    oifname \"" + wan + "\" masquerade\n"
           "  }\n"
           "  chain prerouting_miniupnpd {\n  }\n"
           "  chain postrouting_miniupnpd {\n  }\n"
           "}\n";
}

}  // namespace

std::string HomeNetwork::cannotRun() {
    if (geteuid() != 0) return "network namespaces need root";
    if (access(kIp, X_OK) != 0) return std::string(kIp) + " is missing (Debian package iproute2)";
    if (access(kNft, X_OK) != 0) return std::string(kNft) + " is missing (Debian package nftables)";
    if (access(kDaemon, X_OK) != 0) return std::string(kDaemon) + " is missing (Debian package miniupnpd-nftables)";
    const std::string probe = "ddlprobe" + std::to_string(getpid());
    if (run(std::string(kIp) + " netns add " + probe) != 0) return "this machine cannot make network namespaces";
    run(std::string(kIp) + " netns del " + probe);
    return "";
}

pid_t HomeNetwork::forkInside(const std::string& space, const std::function<int()>& body) {
    const pid_t child = fork();
    if (child != 0) return child;
    const int name = open(("/run/netns/" + space).c_str(), O_RDONLY | O_CLOEXEC);
    if (name < 0 || setns(name, CLONE_NEWNET) != 0) _exit(125);
    close(name);
    _exit(body());
}

HomeNetwork::HomeNetwork() {
    static int made_ = 0;
    id = std::to_string(getpid() % 100000) + "x" + std::to_string(made_++);
    homeName = "ddlhome" + id;
    routerName = "ddlrouter" + id;
    outsideName = "ddloutside" + id;
    // Link names have at most 15 characters.
    lanLink = "ddll" + id;
    wanLink = "ddlw" + id;
    char pattern[] = "/tmp/dungeon-router-XXXXXX";
    if (!mkdtemp(pattern)) {
        why = "no temporary folder";
        return;
    }
    dir = pattern;
    std::ofstream(dir + "/router.nft") << ruleset(lanLink, wanLink);
    const std::string ip = kIp;
    const std::string h = " -n " + homeName + " ", r = " -n " + routerName + " ", o = " -n " + outsideName + " ";
    const std::string steps[] = {
        ip + " netns add " + homeName,
        ip + " netns add " + routerName,
        ip + " netns add " + outsideName,
        ip + h + "link set lo up",
        ip + r + "link set lo up",
        ip + o + "link set lo up",
        ip + " link add h" + id + " netns " + homeName + " type veth peer name " + lanLink + " netns " + routerName,
        ip + " link add " + wanLink + " netns " + routerName + " type veth peer name o" + id + " netns " + outsideName,
        ip + h + "addr add " + kHomeAddress + "/24 dev h" + id,
        ip + h + "link set h" + id + " up",
        ip + h + "route add default via 192.168.7.1",
        ip + r + "addr add 192.168.7.1/24 dev " + lanLink,
        ip + r + "link set " + lanLink + " up",
        ip + r + "addr add " + kRouterAddress + "/24 dev " + wanLink,
        ip + r + "link set " + wanLink + " up",
        ip + o + "addr add 192.0.3.50/24 dev o" + id,
        ip + o + "link set o" + id + " up",
        ip + " netns exec " + routerName + " sysctl -qw net.ipv4.ip_forward=1",
        ip + " netns exec " + routerName + " " + kNft + " -f " + dir + "/router.nft",
    };
    for (const std::string& step : steps) {
        if (run(step) != 0) {
            why = "cannot make the home network: " + step;
            return;
        }
    }
    made = true;
}

HomeNetwork::~HomeNetwork() {
    stopDaemon();
    const std::string ip = kIp;
    run(ip + " netns exec " + routerName + " " + kNft + " delete table inet ddl_router");
    // Deleting a namespace deletes its links, and their peers with them.
    for (const std::string& space : {homeName, routerName, outsideName}) run(ip + " netns del " + space);
    if (!dir.empty()) run("rm -rf '" + dir + "'");
}

bool HomeNetwork::startDaemon(bool upnp, bool natpmp) {
    stopDaemon();
    std::ofstream(dir + "/miniupnpd.conf") << "ext_ifname=" << wanLink << "\n"
                                           << "listening_ip=" << lanLink << "\n"
                                           << "port=0\n"
                                           << "enable_upnp=" << (upnp ? "yes" : "no") << "\n"
                                           << "enable_natpmp=" << (natpmp ? "yes" : "no") << "\n"
                                           << "secure_mode=yes\n"
                                           << "lease_file=" << dir << "/leases\n"
                                           << "upnp_table_name=ddl_router\n"
                                           << "upnp_nat_table_name=ddl_router\n"
                                           << "upnp_forward_chain=miniupnpd\n"
                                           << "upnp_nat_chain=prerouting_miniupnpd\n"
                                           << "upnp_nat_postrouting_chain=postrouting_miniupnpd\n"
                                           << "allow 1024-65535 192.168.7.0/24 1024-65535\n"
                                           << "deny 0-65535 0.0.0.0/0 0-65535\n";
    const std::string log = dir + "/miniupnpd.log";
    const pid_t child = fork();
    if (child == 0) {
        const int space = open(("/run/netns/" + routerName).c_str(), O_RDONLY | O_CLOEXEC);
        const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (space < 0 || setns(space, CLONE_NEWNET) != 0 || out < 0) _exit(125);
        dup2(out, STDOUT_FILENO);
        dup2(out, STDERR_FILENO);
        const std::string config = dir + "/miniupnpd.conf";
        const std::string pidFile = dir + "/miniupnpd.pid";
        execl(kDaemon, kDaemon, "-d", "-4", "-f", config.c_str(), "-P", pidFile.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    if (child < 0) return false;
    daemon = child;
    // Ready once it listens for what it serves.
    const char* const listening = natpmp ? "Listening for NAT-PMP" : "HTTP listening";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kDaemonStartSeconds);
    while (std::chrono::steady_clock::now() < deadline) {
        if (daemonLog().find(listening) != std::string::npos) return true;
        if (waitpid(daemon, nullptr, WNOHANG) == daemon) {
            daemon = -1;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

void HomeNetwork::stopDaemon() {
    if (daemon <= 0) return;
    kill(daemon, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (waitpid(daemon, nullptr, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            kill(daemon, SIGKILL);
            waitpid(daemon, nullptr, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    daemon = -1;
}

bool HomeNetwork::forwards(int port) const {
    const std::string rules =
        output(std::string(kIp) + " netns exec " + routerName + " " + kNft + " list chain inet ddl_router prerouting_miniupnpd");
    return rules.find("dport " + std::to_string(port) + " dnat") != std::string::npos;
}

long HomeNetwork::leaseEnd(int port) const {
    // One line a mapping: PROTOCOL:EXTERNAL PORT:CLIENT:INTERNAL PORT:END:DESCRIPTION
    std::istringstream lines(read(dir + "/leases"));
    const std::string wanted = "UDP:" + std::to_string(port) + ":";
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(wanted, 0) != 0) continue;
        std::istringstream fields(line);
        std::string field;
        for (int i = 0; i < 5 && std::getline(fields, field, ':'); ++i) {
        }
        return std::strtol(field.c_str(), nullptr, 10);
    }
    return -1;
}

bool HomeNetwork::cut(bool cut) {
    // A table of its own, ahead of the router's: its drop is final, whatever the router's
    // chains accept.
    const std::string nft = std::string(kIp) + " netns exec " + routerName + " " + kNft;
    if (cut)
        return run(nft + " add table inet ddl_cut \\; add chain inet ddl_cut forward '{ type filter hook forward priority -10; }'"
                  " \\; add rule inet ddl_cut forward drop") == 0;
    return run(nft + " delete table inet ddl_cut") == 0;
}

std::string HomeNetwork::daemonLog() const { return read(dir + "/miniupnpd.log"); }

std::string HomeNetwork::read(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
