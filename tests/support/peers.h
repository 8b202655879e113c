// Real peer servers on loopback for the tests (HTTP time sources and update server, FTP).
#pragma once
